/*
 * Looks up one tag at a time in a directory of 12-byte entries, using the byte order that open()
 * took from the header. Both public readers go through find(), which locates the values, and then
 * accept only the field types they can interpret.
 */
#include "understand/image/tiff_directory.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeUndefined = 7;
constexpr uint64_t kEntrySize = 12;

// Bytes per value of each field type; 0 for types this reader does not know.
uint64_t value_size(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

}  // namespace

std::optional<TiffBlock> TiffBlock::open(std::string_view bytes) {
  // The sv suffix keeps the NUL inside the literal; a plain C string would end at it.
  if (has_bytes_at(bytes, 0, "II*\0"sv)) return TiffBlock(bytes, ByteOrder::Little);
  if (has_bytes_at(bytes, 0, "MM\0*"sv)) return TiffBlock(bytes, ByteOrder::Big);
  return std::nullopt;
}

uint32_t TiffBlock::first_directory() const { return read_u32(bytes_, 4, order_).value_or(0); }

// Scans in stored order and returns the first match. For a directory at 8, entry 1 starts at 8 + 2
// + 12 = 22.
std::optional<TiffBlock::Field> TiffBlock::find(uint32_t directory, uint16_t tag) const {
  const auto count = read_u16(bytes_, directory, order_);
  if (!count) return std::nullopt;
  for (uint64_t i = 0; i < *count; ++i) {
    const uint64_t entry = uint64_t{directory} + 2 + i * kEntrySize;
    // The whole entry must fit, which is why the reads inside it below are dereferenced unchecked.
    if (entry + kEntrySize > bytes_.size()) return std::nullopt;
    if (read_u16(bytes_, entry, order_) != tag) continue;
    Field field;
    field.type = *read_u16(bytes_, entry + 2, order_);
    field.count = *read_u32(bytes_, entry + 4, order_);
    // Worked out in 64 bits, as 8 bytes times a 32-bit count can exceed 32 bits. An unknown type
    // gives 0 and is refused by both callers.
    const uint64_t size = value_size(field.type) * field.count;
    field.value_at = size <= 4 ? entry + 8 : *read_u32(bytes_, entry + 8, order_);
    return field;
  }
  return std::nullopt;
}

std::optional<uint32_t> TiffBlock::number(uint32_t directory, uint16_t tag) const {
  const auto field = find(directory, tag);
  if (!field || field->count == 0) return std::nullopt;
  if (field->type == kTypeShort) return read_u16(bytes_, field->value_at, order_);
  if (field->type == kTypeLong) return read_u32(bytes_, field->value_at, order_);
  return std::nullopt;
}

std::optional<std::string_view> TiffBlock::bytes(uint32_t directory, uint16_t tag) const {
  const auto field = find(directory, tag);
  if (!field || (field->type != kTypeByte && field->type != kTypeAscii && field->type != kTypeUndefined)) {
    return std::nullopt;
  }
  // The count serves as the byte length because the three accepted types use one byte per value.
  return bytes_at(bytes_, field->value_at, field->count);
}

}  // namespace quorvel
