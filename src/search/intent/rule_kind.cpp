#include "search/intent/rule_kind.h"

#include <algorithm>
#include <cctype>

#include "search/intent/rule_kind_words.h"
#include "understand/kinds/file_kind.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// ".mp3", ".pdf": a dot and letters or digits, the ending of the files meant.
bool is_ending(std::string_view word) {
  return word.size() > 1 && word.front() == '.' &&
         std::ranges::all_of(word.substr(1), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// "mp4s", "m4as": the plural of an ending with a digit in it, which no word of English is. An
// ending of letters alone ("docs", "pages") may be a word, so only the table names those.
std::optional<std::string> plural_ending(std::string_view lower) {
  if (!lower.ends_with('s')) return std::nullopt;
  const std::string_view ending = lower.substr(0, lower.size() - 1);
  if (std::ranges::none_of(ending, [](unsigned char c) { return std::isdigit(c) != 0; })) return std::nullopt;
  if (file_kind_from_extension(ending) == FileKind::Other) return std::nullopt;
  return "." + std::string(ending);
}

}  // namespace

std::optional<std::string> rule_kind_of(std::string_view word) {
  const std::string lower = lower_case(word);
  if (is_ending(lower)) return lower;
  if (auto ending = plural_ending(lower)) return ending;
  const auto listed = std::ranges::find(rule_kind_words(), std::string_view(lower), &RuleKindWord::word);
  if (listed == rule_kind_words().end()) return std::nullopt;
  return std::string(listed->kinds);
}

}  // namespace quorvel
