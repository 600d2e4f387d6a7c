// Code points in UTF-8 text and the character classes the text readers test (white space,
// letters, digits). Pure functions over strings; used by every reader of the extract module.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// Appends `c` as UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
void append_utf8(std::string& out, char32_t c);

// Reads the code point at `pos` and moves `pos` past it. An invalid sequence gives U+FFFD and
// moves past its maximal invalid part, so every call makes progress.
char32_t next_code_point(std::string_view text, size_t& pos);

// How a byte string reads as UTF-8: wholly valid, valid but cut inside its last character, or
// broken somewhere; `valid_up_to` is the length of the valid start.
struct Utf8Check {
  enum class Kind { Valid, CutAtEnd, Invalid };
  Kind kind = Kind::Valid;
  size_t valid_up_to = 0;
};
Utf8Check check_utf8(std::string_view bytes);

// `bytes` as UTF-8 with every invalid part (a cut last character included) replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Unicode White_Space property.
bool is_white_space(char32_t c);
// Unicode Alphabetic property (ASCII letters included).
bool is_alphabetic(char32_t c);
// Alphabetic, or a number (decimal digit, letter number or other number).
bool is_alphanumeric(char32_t c);

// `text` without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

// ASCII lower case of `text`; other bytes unchanged.
std::string ascii_lower(std::string_view text);

// Whether `text` begins with `prefix`, comparing ASCII letters case-insensitively.
bool starts_with_ascii_ci(std::string_view text, std::string_view prefix);

// Whether `a` equals `b`, comparing ASCII letters case-insensitively.
bool equals_ascii_ci(std::string_view a, std::string_view b);

}  // namespace quorvel
