/*
 * Turns byte positions into numbers or views after checking that the whole range lies inside the
 * input. The fixed-width readers share one loop, which handles both byte orders, and narrow its
 * 64-bit result to their own width. A range that does not fit gives an empty optional, or false
 * from has_bytes_at, so callers can chain reads without checking lengths first.
 */
#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

std::optional<uint64_t> read_unsigned(std::string_view bytes, size_t offset, size_t width, ByteOrder order) {
  // Written as a subtraction because offset + width could wrap around for a huge offset. The first
  // test keeps the subtraction from going below zero: with 10 bytes, offset 9 and width 2, 1 byte
  // is left and nothing is returned.
  if (offset > bytes.size() || bytes.size() - offset < width) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    // The most significant byte is always taken first, so little-endian walks backwards: at offset
    // 4 with width 2 it reads byte 5, then byte 4, and the stored bytes 34 12 become 0x1234.
    const size_t at = order == ByteOrder::Big ? offset + i : offset + width - 1 - i;
    // Without the cast, a byte of 0x80 or more would be negative where char is signed and would
    // set all the higher bits of the value.
    value = (value << 8) | static_cast<unsigned char>(bytes[at]);
  }
  return value;
}

}  // namespace

std::optional<uint16_t> read_u16(std::string_view bytes, size_t offset, ByteOrder order) {
  const auto value = read_unsigned(bytes, offset, 2, order);
  if (!value) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::optional<uint32_t> read_u24(std::string_view bytes, size_t offset, ByteOrder order) {
  const auto value = read_unsigned(bytes, offset, 3, order);
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<uint32_t> read_u32(std::string_view bytes, size_t offset, ByteOrder order) {
  const auto value = read_unsigned(bytes, offset, 4, order);
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<uint64_t> read_u64(std::string_view bytes, size_t offset, ByteOrder order) {
  return read_unsigned(bytes, offset, 8, order);
}

bool has_bytes_at(std::string_view bytes, size_t offset, std::string_view expected) {
  // substr throws when the offset lies past the end, so the comparison must come first. An offset
  // equal to the size gives an empty view, which matches only an empty `expected`.
  return offset <= bytes.size() && bytes.substr(offset).starts_with(expected);
}

// Takes 64-bit numbers so that positions computed from file fields can be checked before they are
// narrowed; after the check both fit in size_t. The result points into `bytes` and is valid only
// as long as that storage.
std::optional<std::string_view> bytes_at(std::string_view bytes, uint64_t offset, uint64_t length) {
  if (offset > bytes.size() || bytes.size() - offset < length) return std::nullopt;
  return bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
}

}  // namespace quorvel
