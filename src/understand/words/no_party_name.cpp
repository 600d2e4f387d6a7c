#include "understand/words/no_party_name.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "understand/kinds/doc_category.h"
#include "understand/kinds/file_kind.h"
#include "understand/words/no_party_words.h"
#include "util/regex.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

const Regex& word_pattern() {
  static const Regex pattern("[\\p{L}\\p{N}]+");
  return pattern;
}

// A number, a version or a period: "2025", "v2", "q1", "h2", "fy2025", "2025q1", "q125", "3rd".
const Regex& number_like_pattern() {
  static const Regex pattern(
      "^(?:\\d+|v\\d+|q[1-4]|h[12]|fy\\d{2,4}|\\d{4}(?:q[1-4]|h[12])|(?:q[1-4]|h[12])\\d{2,4}|\\d+(?:st|nd|rd|th))$");
  return pattern;
}

void add_words(std::vector<std::string>& into, std::string_view text) {
  for (std::string_view word : split_white_space(text)) into.push_back(lower_case(word));
}

// The display and folder words of every category and kind: "payslip", "payslips", "tax", "docs".
std::vector<std::string> sort_words() {
  std::vector<std::string> words;
  for (uint8_t value = 0; value < static_cast<uint8_t>(DocCategory::ByKind); ++value) {
    const auto category = static_cast<DocCategory>(value);
    add_words(words, category_label(category, FileKind::Other));
    add_words(words, category_folder_name(category, FileKind::Other));
  }
  for (uint8_t value = 0; value <= static_cast<uint8_t>(FileKind::Other); ++value) {
    const auto kind = static_cast<FileKind>(value);
    add_words(words, file_kind_label(kind));
    add_words(words, file_kind_folder_name(kind));
  }
  for (std::string_view word : no_party_words()) words.emplace_back(word);
  std::ranges::sort(words);
  return words;
}

bool is_sort_word(std::string_view word) {
  static const std::vector<std::string> words = sort_words();
  const auto listed = [](std::string_view w) { return std::ranges::binary_search(words, w); };
  if (listed(word)) return true;
  if (word.ends_with("es") && listed(word.substr(0, word.size() - 2))) return true;
  return word.ends_with('s') && listed(word.substr(0, word.size() - 1));
}

}  // namespace

bool names_no_party(std::string_view name) {
  const std::string lower = lower_case(name);
  return std::ranges::all_of(word_pattern().find_all(lower), [](const RegexMatch& match) {
    const std::string_view word = match.group(0);
    return number_like_pattern().search(word) || is_sort_word(word);
  });
}

}  // namespace quorvel
