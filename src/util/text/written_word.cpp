/*
 * Searches for the word's bytes and accepts a hit only if the character on either side, where
 * there is one, is not joined to the word's edge.
 */
#include "util/text/written_word.h"

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Whether the two characters meeting at a match's edge belong to one word.
bool joined(char32_t outside, char32_t inside) {
  // One side from a script without spaces is enough to part them: in "2026請求書" the digit 6 does
  // not join 請.
  return is_letter_or_digit(outside) && !breaks_without_spaces(outside) && !breaks_without_spaces(inside);
}

char32_t first_char(std::string_view text) {
  size_t pos = 0;
  return utf8::decode_next(text, pos);
}

// Needs text that is not empty; the caller makes sure of it.
char32_t last_char(std::string_view text) { return first_char(text.substr(utf8::last_char_start(text))); }

}  // namespace

bool contains_written_word(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    // A joined neighbour rules out this hit only, and the search goes on one byte further: in
    // "cafés café" the second "café" counts.
    if (at > 0 && joined(last_char(text.substr(0, at)), first_char(word))) continue;
    if (end < text.size() && joined(first_char(text.substr(end)), last_char(word))) continue;
    return true;
  }
  return false;
}

}  // namespace quorvel
