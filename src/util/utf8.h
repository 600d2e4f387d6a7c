// UTF-8 handling shared by every module: the one lossy decoder (each invalid sequence becomes
// U+FFFD), scalar-value iteration, counting and cutting at character boundaries. Pure functions,
// safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// Decodes the scalar value starting at `pos` and moves `pos` past it. An invalid sequence gives
// U+FFFD and is skipped as one maximal ill-formed subpart (at least one byte), the way
// well-behaved decoders count replacements. `pos` must be below text.size().
char32_t decode_next(std::string_view text, size_t& pos);

// The bytes as valid UTF-8: every invalid sequence replaced by U+FFFD.
std::string lossy(std::string_view bytes);

// How a byte string reads as UTF-8: wholly valid, valid but cut inside its last character (the
// normal case when a read limit cut a character), or broken somewhere; `valid_up_to` is the
// length of the valid start.
struct Check {
  enum class Kind { Valid, CutAtEnd, Invalid };
  Kind kind = Kind::Valid;
  size_t valid_up_to = 0;
};
Check check(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool is_valid(std::string_view bytes);

// Appends the UTF-8 encoding of a scalar value; a surrogate or a value above U+10FFFF becomes U+FFFD.
void append(std::string& out, char32_t c);

// Number of scalar values (an invalid sequence counts as one).
size_t char_count(std::string_view text);

// The first `max_chars` scalar values of the text (the whole text when shorter).
std::string_view first_chars(std::string_view text, size_t max_chars);

// The longest prefix of at most `max_bytes` bytes that ends on a character boundary.
std::string_view cut_at_boundary(std::string_view text, size_t max_bytes);

// Byte offset where the last scalar value of a non-empty text begins.
size_t last_char_start(std::string_view text);

}  // namespace quorvel::utf8
