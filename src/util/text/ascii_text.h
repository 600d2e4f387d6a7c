// ASCII case folding for keywords that are ASCII and compared without regard to case (tag names,
// header names, entry names, folder names), and telling ASCII text from any other. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// ASCII lower case of `text`; other bytes unchanged.
std::string ascii_lower(std::string_view text);
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether every byte of `text` is ASCII.
bool is_ascii(std::string_view text);

// Whether `text` begins with `prefix`, comparing ASCII letters case-insensitively.
bool starts_with_ascii_ci(std::string_view text, std::string_view prefix);

// Whether `a` equals `b`, comparing ASCII letters case-insensitively.
bool equals_ascii_ci(std::string_view a, std::string_view b);

}  // namespace quorvel
