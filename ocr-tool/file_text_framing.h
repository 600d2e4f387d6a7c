// The framing of a conversation with quorvel-ocr --pdf-text-server, shared by the server and by the
// program's FileTextServer. Numbers are unsigned 64-bit little-endian.
//   request: 'F' and the length and bytes of a PDF file's path, 'B' and the length and bytes of a
//            PDF, or 'I' and the length and bytes of an image file's path (its text recognised);
//            then the cap on the text's length
//   answer:  0, the text's length and its bytes; or 1 and the length 0 (no text)
// Header-only and pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel_ocr {

inline constexpr char kFileRequest = 'F';
inline constexpr char kBytesRequest = 'B';
inline constexpr char kImageRequest = 'I';
inline constexpr char kTextAnswer = 0;
inline constexpr char kNoTextAnswer = 1;
inline constexpr std::size_t kNumberBytes = 8;
inline constexpr std::size_t kAnswerHead = 1 + kNumberBytes;  // status and length

inline void append_number(std::string& out, uint64_t value) {
  for (std::size_t i = 0; i < kNumberBytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The number in the first kNumberBytes bytes of `bytes`.
inline uint64_t number_at(std::string_view bytes) {
  uint64_t value = 0;
  for (std::size_t i = kNumberBytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace quorvel_ocr
