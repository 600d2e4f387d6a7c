// Bytes of unknown encoding to UTF-8 text, the one way every text-like reader decodes: byte-order
// marks, UTF-16 without a mark, UTF-8, and Windows-1252 for anything else. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Text of `bytes`: a byte-order mark decides when present; else UTF-16 when the zero bytes say
// so; else UTF-8 (a character cut at the end is dropped); else Windows-1252 for the whole input.
std::string decode_text_bytes(std::string_view bytes);

// The character of a Windows-1252 byte; the five unassigned positions give a space.
char32_t windows1252_char(unsigned char byte);

// `bytes` read as Windows-1252, as UTF-8.
std::string windows1252_to_utf8(std::string_view bytes);

// `bytes` as UTF-16 (whole 2-byte units, an odd last byte ignored); an unpaired surrogate
// becomes `unpaired`.
enum class Utf16Order { Little, Big };
std::string utf16_to_utf8(std::string_view bytes, Utf16Order order, char32_t unpaired = 0xFFFD);

}  // namespace quorvel
