// Names and texts as plain words ("MyInvoice2024Final" -> "my invoice 2024 final") and the
// whole-word test on them: the common ground of classification, planning, party and company
// matching. Pure functions, safe from any thread; the patterns are compiled on first use.
#pragma once

#include <string>
#include <string_view>

#include "util/regex.h"

namespace quorvel {

// Lower-case ASCII letters and digits in words separated by single spaces: a lower-case letter
// followed by a capital is split between them, the text is lower-cased, every run of other
// characters becomes one space, letter/digit boundaries are split, and spaces are collapsed and
// trimmed. Input is valid UTF-8.
std::string name_to_words(std::string_view text);

// True when the needle, with a space on each side, occurs in the words with a space on each side;
// a needle of several words thus matches adjacent words.
bool contains_whole_word(std::string_view words, std::string_view needle);

// The patterns behind name_to_words.
const Regex& camel_case_boundary_pattern();
const Regex& non_alphanumeric_run_pattern();
const Regex& letter_digit_boundary_pattern();

}  // namespace quorvel
