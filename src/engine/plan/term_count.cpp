// count_terms and term_words of screenshot_terms.h.
#include <algorithm>

#include "engine/plan/screenshot_terms.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool is_word_char(char32_t c) { return c == U'₹' || is_letter_or_digit(c); }

bool all_outside_ascii(std::string_view term) {
  return std::all_of(term.begin(), term.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

// Walks the text one code point at a time; start marks the open word, npos meaning none. "paid
// ₹500" gives "paid" and "₹500". The views point into lower_text, which must outlive them.
std::vector<std::string_view> term_words(std::string_view lower_text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  size_t start = std::string_view::npos;
  while (pos < lower_text.size()) {
    // decode_next moves pos past the character, so its beginning is kept to end the word before
    // it.
    const size_t at = pos;
    const bool word = is_word_char(utf8::decode_next(lower_text, pos));
    if (word && start == std::string_view::npos) start = at;
    if (!word && start != std::string_view::npos) {
      words.push_back(lower_text.substr(start, at - start));
      start = std::string_view::npos;
    }
  }
  // A word that runs to the end has no separator after it to close it.
  if (start != std::string_view::npos) words.push_back(lower_text.substr(start));
  return words;
}

size_t count_terms(std::string_view lower_text, const std::vector<std::string_view>& words,
                   const std::vector<std::string_view>& terms) {
  return static_cast<size_t>(std::count_if(terms.begin(), terms.end(), [&](std::string_view term) {
    if (term.find(' ') != std::string_view::npos) return lower_text.find(term) != std::string_view::npos;
    if (std::find(words.begin(), words.end(), term) != words.end()) return true;
    // Finds "₹" in a text whose word is "₹500": not equal, yet a substring. ASCII terms stop at
    // whole words, so "rs" is not counted in "hours".
    return all_outside_ascii(term) && lower_text.find(term) != std::string_view::npos;
  }));
}

}  // namespace quorvel
