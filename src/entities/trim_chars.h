// Trimming characters of a class from the ends of a word ("(Tax)" -> "Tax", "Father's:" ->
// "Father's"), for the name rules of party and entity recognition. Pure; text is valid UTF-8.
#pragma once

#include <string_view>

#include "util/utf8.h"

namespace quorvel {

// The byte length of the first scalar value of a non-empty text.
inline size_t first_char_size(std::string_view text) {
  size_t pos = 0;
  utf8::decode_next(text, pos);
  return pos;
}

// The first and last scalar values of a non-empty text.
inline char32_t first_char(std::string_view text) {
  size_t pos = 0;
  return utf8::decode_next(text, pos);
}
inline char32_t last_char(std::string_view text) {
  size_t pos = utf8::last_char_start(text);
  return utf8::decode_next(text, pos);
}

// The text without its leading characters that satisfy `drop`.
template <typename Pred>
std::string_view drop_leading(std::string_view text, Pred drop) {
  while (!text.empty() && drop(first_char(text))) text.remove_prefix(first_char_size(text));
  return text;
}

// The text without its trailing characters that satisfy `drop`.
template <typename Pred>
std::string_view drop_trailing(std::string_view text, Pred drop) {
  while (!text.empty() && drop(last_char(text))) text = text.substr(0, utf8::last_char_start(text));
  return text;
}

// The text without the characters that satisfy `drop` at either end.
template <typename Pred>
std::string_view trim_chars(std::string_view text, Pred drop) {
  return drop_trailing(drop_leading(text, drop), drop);
}

}  // namespace quorvel
