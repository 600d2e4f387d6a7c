// Unicode case mapping and character classes (through ICU) for the text rules of every module:
// lower-casing names and words, title-casing party names, telling letters, digits and white space
// apart. Pure functions, safe from any thread; inputs are valid UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Full Unicode lower-casing (language-neutral), e.g. "ÉTÉ" -> "été".
std::string lower_case(std::string_view text);
// Full Unicode upper-casing (language-neutral), e.g. "straße" -> "STRASSE".
std::string upper_case(std::string_view text);

// Unicode Alphabetic property.
bool is_letter(char32_t c);
// Unicode Alphabetic, or a number of category Nd, Nl or No.
bool is_letter_or_digit(char32_t c);
// Unicode Uppercase property.
bool is_upper_case(char32_t c);
// Unicode White_Space property.
bool is_white_space(char32_t c);
// A character of a script written without spaces between words (Chinese, Japanese, Korean,
// Thai and its neighbours): its line-break class lets a line break beside it without a space.
bool breaks_without_spaces(char32_t c);

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);
// The pieces of the text between runs of white space, empty pieces left out.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace quorvel
