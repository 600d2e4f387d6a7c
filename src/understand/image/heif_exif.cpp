#include "understand/image/heif_exif.h"

#include "understand/image/iso_boxes.h"
#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

constexpr auto kBig = ByteOrder::Big;

uint8_t box_version(const IsoBox& box) { return box.body.empty() ? 0 : static_cast<uint8_t>(box.body[0]); }

// A field of 2 or 4 bytes, chosen by the box version, read at `pos` and moved past.
std::optional<uint32_t> read_counted(std::string_view bytes, size_t& pos, bool wide) {
  std::optional<uint32_t> value = read_u32(bytes, pos, kBig);
  if (!wide) value = read_u16(bytes, pos, kBig);
  pos += wide ? 4 : 2;
  return value;
}

// A field of 0, 4 or 8 bytes whose width the "iloc" header gives, read at `pos` and moved past.
std::optional<uint64_t> read_sized(std::string_view bytes, size_t& pos, unsigned width) {
  std::optional<uint64_t> value;
  if (width == 0) value = 0;
  if (width == 4) value = read_u32(bytes, pos, kBig);
  if (width == 8) value = read_u64(bytes, pos, kBig);
  pos += width;
  return value;
}

std::optional<uint32_t> exif_item_id(std::string_view meta) {
  const auto info = find_iso_box(meta, "iinf");
  if (!info) return std::nullopt;
  const std::string_view children = full_box_children(*info);
  IsoBoxes entries(children.substr(std::min<size_t>(box_version(*info) == 0 ? 2 : 4, children.size())));
  while (const auto entry = entries.next()) {
    const uint8_t version = box_version(*entry);
    if (entry->type != "infe" || version < 2) continue;
    const std::string_view fields = full_box_children(*entry);
    size_t pos = 0;
    const auto id = read_counted(fields, pos, version >= 3);
    if (id && has_bytes_at(fields, pos + 2, "Exif")) return id;  // after the protection index
  }
  return std::nullopt;
}

struct ItemExtent {
  uint64_t offset = 0;
  uint64_t length = 0;
};

// The first extent of item `wanted` when its data lies in the file (construction method 0).
std::optional<ItemExtent> item_extent(std::string_view meta, uint32_t wanted) {
  const auto location = find_iso_box(meta, "iloc");
  if (!location) return std::nullopt;
  const uint8_t version = box_version(*location);
  const std::string_view fields = full_box_children(*location);
  if (fields.size() < 2) return std::nullopt;
  const unsigned offset_size = static_cast<unsigned char>(fields[0]) >> 4;
  const unsigned length_size = static_cast<unsigned char>(fields[0]) & 0xF;
  const unsigned base_size = static_cast<unsigned char>(fields[1]) >> 4;
  const unsigned index_size = version >= 1 ? static_cast<unsigned char>(fields[1]) & 0xF : 0;
  size_t pos = 2;
  const auto item_count = read_counted(fields, pos, version >= 2);
  // Every item takes at least six bytes, so the loop ends at the end of the box.
  for (uint32_t item = 0; item_count && item < *item_count; ++item) {
    const auto id = read_counted(fields, pos, version >= 2);
    std::optional<uint32_t> method = 0;
    if (version >= 1) method = read_counted(fields, pos, false);
    pos += 2;  // data reference index
    const auto base = read_sized(fields, pos, base_size);
    const auto extents = read_counted(fields, pos, false);
    if (!id || !method || !base || !extents) return std::nullopt;
    std::optional<ItemExtent> first;
    if (*extents > 0) {
      const auto index = read_sized(fields, pos, index_size);
      const auto offset = read_sized(fields, pos, offset_size);
      const auto length = read_sized(fields, pos, length_size);
      if (!index || !offset || !length) return std::nullopt;
      first = ItemExtent{*base + *offset, *length};
      pos += size_t{*extents - 1} * (index_size + offset_size + length_size);  // the other extents
    }
    if (*id == wanted) return (*method & 0xF) == 0 ? first : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> heif_exif_block(std::string_view file) {
  const auto meta = heif_meta_children(file);
  const auto id = meta ? exif_item_id(*meta) : std::nullopt;
  const auto extent = id ? item_extent(*meta, *id) : std::nullopt;
  if (!extent || extent->offset >= file.size()) return std::nullopt;
  // The item opens with the offset of the TIFF header within the rest of it.
  // A length of 0 means the rest of the file.
  std::string_view item = file.substr(static_cast<size_t>(extent->offset));
  if (extent->length != 0) item = item.substr(0, static_cast<size_t>(std::min<uint64_t>(extent->length, item.size())));
  const auto header_offset = read_u32(item, 0, kBig);
  if (!header_offset || uint64_t{*header_offset} + 4 > item.size()) return std::nullopt;
  return item.substr(4 + *header_offset);
}

}  // namespace quorvel
