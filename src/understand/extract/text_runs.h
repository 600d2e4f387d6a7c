// Tests on runs of decoded text used by the readers that dig text out of binary containers
// (iWork archives, old Office streams): does a run hold anything readable, does it read like words.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// Whether `text` holds at least one letter or digit.
bool has_letter_or_digit(std::string_view text);

// Whether a run reads like words rather than binary noise: at least `min_letters` letters, at
// least `min_chars` characters, and letters for at least half of its non-blank characters.
bool reads_like_words(std::string_view run, size_t min_letters, size_t min_chars);

}  // namespace quorvel
