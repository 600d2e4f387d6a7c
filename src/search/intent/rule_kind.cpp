#include "search/intent/rule_kind.h"

#include <algorithm>
#include <cctype>

#include "search/intent/rule_kind_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// ".mp3", ".pdf": a dot and letters or digits, the ending of the files meant.
bool is_ending(std::string_view word) {
  return word.size() > 1 && word.front() == '.' &&
         std::ranges::all_of(word.substr(1), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::optional<std::string> rule_kind_of(std::string_view word) {
  const std::string lower = lower_case(word);
  if (is_ending(lower)) return lower;
  const auto listed = std::ranges::find(rule_kind_words(), std::string_view(lower), &RuleKindWord::word);
  if (listed == rule_kind_words().end()) return std::nullopt;
  return std::string(listed->kinds);
}

}  // namespace quorvel
