#include "understand/words/no_party_name.h"

#include <algorithm>
#include <ranges>
#include <cstdint>
#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "entities/entity/ordinary_words.h"
#include "understand/kinds/doc_category.h"
#include "understand/kinds/file_kind.h"
#include "understand/words/no_party_words.h"
#include "util/regex.h"
#include "util/text/ascii_text.h"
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

bool is_number_or_sort(std::string_view word) { return number_like_pattern().search(word) || is_sort_word(word); }

bool is_joining_word(std::string_view word) {
  return std::ranges::find(no_party_joining_words(), word) != no_party_joining_words().end();
}

// "café" as "cafe": the word list holds words without accents.
std::string without_accents(std::string_view word) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return std::string(word);
  const icu::UnicodeString parts =
      decompose->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(word.data(), word.size())), status);
  if (U_FAILURE(status)) return std::string(word);
  icu::UnicodeString bare;
  for (int32_t at = 0; at < parts.length(); at = parts.moveIndex32(at, 1)) {
    if (u_charType(parts.char32At(at)) != U_NON_SPACING_MARK) bare.append(parts.char32At(at));
  }
  std::string text;
  return bare.toUTF8String(text);
}

bool is_everyday_word(std::string_view word) {
  return is_number_or_sort(word) || is_ordinary_word(word) || (!is_ascii(word) && is_ordinary_word(without_accents(word)));
}

// The name's words, lower-case, in the groups "and", "&", "+", "," or "/" join ("Car & Insurance"
// is [car] [insurance]); words that join or lead ("my", "of") are left out.
std::vector<std::vector<std::string_view>> joined_groups(std::string_view lower) {
  std::vector<std::vector<std::string_view>> groups(1);
  size_t end = 0;
  for (const RegexMatch& match : word_pattern().find_all(lower)) {
    const std::string_view word = match.group(0);
    const size_t start = static_cast<size_t>(word.data() - lower.data());
    const std::string_view between = lower.substr(end, start - end);
    end = start + word.size();
    const bool joins = word == "and" || word == "or" || word == "und" || word == "et" ||
                       between.find_first_of("&+,/") != std::string_view::npos;
    if (joins && !groups.back().empty()) groups.emplace_back();
    if (!is_joining_word(word)) groups.back().push_back(word);
  }
  if (groups.back().empty()) groups.pop_back();
  return groups;
}

// A word a folder of one's own is named with, singular or plural ("notes", "stuff", "photos").
bool is_own_folder_word(std::string_view word) {
  const auto listed = [](std::string_view w) {
    return std::ranges::find(no_party_words(), w) != no_party_words().end();
  };
  return listed(word) || (word.ends_with('s') && listed(word.substr(0, word.size() - 1)));
}

// A group that names a sort of its own: all sort words ("Insurance"), or everyday words before a
// word a folder of one's own is named with ("Holiday Photos", "Gardening Stuff").
bool names_a_sort(const std::vector<std::string_view>& group) {
  return std::ranges::all_of(group, is_number_or_sort) || is_own_folder_word(group.back());
}

}  // namespace

bool names_no_party(std::string_view name) {
  const std::string lower = lower_case(name);
  const auto groups = joined_groups(lower);
  const auto words = groups | std::views::join;
  if (std::ranges::all_of(words, is_number_or_sort)) return true;
  return std::ranges::all_of(words, is_everyday_word) && std::ranges::any_of(groups, names_a_sort);
}

}  // namespace quorvel
