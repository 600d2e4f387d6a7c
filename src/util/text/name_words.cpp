/*
 * Turns a name into plain words through a chain of replacements, and finds whole words in such
 * text by looking at the blanks around a hit. The order of the chain matters: the camel-case split
 * needs the capitals that lower-casing removes, and the later patterns know only a-z and so need
 * lower-cased text.
 */
#include "util/text/name_words.h"

#include <algorithm>

#include "util/text/unicode_text.h"

namespace quorvel {

const Regex& camel_case_boundary_pattern() {
  static const Regex pattern("([a-z])([A-Z])");
  return pattern;
}

const Regex& non_alphanumeric_run_pattern() {
  static const Regex pattern("[^a-z0-9]+");
  return pattern;
}

const Regex& letter_digit_boundary_pattern() {
  static const Regex pattern(R"(([a-z])(\d)|(\d)([a-z]))");
  return pattern;
}

std::string name_to_words(std::string_view text) {
  std::string words = lower_case(camel_case_boundary_pattern().replace_all(text, "$1 $2"));
  words = non_alphanumeric_run_pattern().replace_all(words, " ");
  // Matches never overlap, so "a1b" needs a second pass.
  for (;;) {
    // Only one alternative matches at a time and the other's groups are empty, so the one
    // replacement serves both. "a1b" becomes "a 1b", then "a 1 b"; a pass that changes nothing
    // ends the loop.
    std::string split = letter_digit_boundary_pattern().replace_all(words, "$1$3 $2$4");
    if (split == words) break;
    words = std::move(split);
  }
  std::string out;
  out.reserve(words.size());
  size_t pos = 0;
  while (pos < words.size()) {
    const size_t begin = words.find_first_not_of(' ', pos);
    if (begin == std::string::npos) break;
    const size_t end = std::min(words.find(' ', begin), words.size());
    if (!out.empty()) out.push_back(' ');
    out.append(words, begin, end - begin);
    pos = end;
  }
  return out;
}

bool contains_whole_word(std::string_view words, std::string_view needle) {
  // A hit inside a longer word does not end the search: in "invoices invoice" the hit at 0 fails
  // and the one at 9 counts.
  for (size_t at = words.find(needle); at != std::string_view::npos; at = words.find(needle, at + 1)) {
    const size_t end = at + needle.size();
    const bool space_before = at == 0 || words[at - 1] == ' ';
    const bool space_after = end == words.size() || words[end] == ' ';
    if (space_before && space_after) return true;
  }
  return false;
}

}  // namespace quorvel
