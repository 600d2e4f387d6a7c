#include "understand/image/heif_items.h"

#include <algorithm>

#include "understand/image/iso_boxes.h"
#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

constexpr auto kBig = ByteOrder::Big;

uint8_t box_version(const IsoBox& box) { return box.body.empty() ? 0 : static_cast<uint8_t>(box.body[0]); }

bool has_flag(const IsoBox& box, uint8_t flag) {
  return box.body.size() >= 4 && (static_cast<uint8_t>(box.body[3]) & flag) != 0;
}

// An unsigned field of `width` bytes (0, 1, 2, 4 or 8) read at `pos`, which moves past it; a
// width of 0 reads as 0.
std::optional<uint64_t> read_field(std::string_view bytes, size_t& pos, unsigned width) {
  std::optional<uint64_t> value;
  if (width == 0) value = 0;
  if (width == 1 && pos < bytes.size()) value = static_cast<uint8_t>(bytes[pos]);
  if (width == 2) value = read_u16(bytes, pos, kBig);
  if (width == 4) value = read_u32(bytes, pos, kBig);
  if (width == 8) value = read_u64(bytes, pos, kBig);
  pos += width;
  return value;
}

// A 16- or 32-bit item id or count, as the box version chooses.
std::optional<uint32_t> read_id(std::string_view bytes, size_t& pos, bool wide) {
  const auto value = read_field(bytes, pos, wide ? 4 : 2);
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

struct ItemExtent {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool in_meta = false;  // within the meta box's "idat" (construction method 1), else within the file
};

// The first extent of the item when its data lies in the file or in "idat" (construction methods 0
// and 1).
std::optional<ItemExtent> item_extent(std::string_view meta, uint32_t wanted) {
  const auto location = find_iso_box(meta, "iloc");
  if (!location) return std::nullopt;
  const uint8_t version = box_version(*location);
  const std::string_view fields = full_box_children(*location);
  if (fields.size() < 2) return std::nullopt;
  const unsigned offset_size = static_cast<uint8_t>(fields[0]) >> 4;
  const unsigned length_size = static_cast<uint8_t>(fields[0]) & 0xF;
  const unsigned base_size = static_cast<uint8_t>(fields[1]) >> 4;
  const unsigned index_size = version >= 1 ? static_cast<uint8_t>(fields[1]) & 0xF : 0;
  size_t pos = 2;
  const auto item_count = read_id(fields, pos, version >= 2);
  // Every item takes at least six bytes, so the loop ends at the end of the box.
  for (uint32_t item = 0; item_count && item < *item_count; ++item) {
    const auto id = read_id(fields, pos, version >= 2);
    const auto method = version >= 1 ? read_field(fields, pos, 2) : std::optional<uint64_t>(0);
    pos += 2;  // data reference index
    const auto base = read_field(fields, pos, base_size);
    const auto extents = read_field(fields, pos, 2);
    if (!id || !method || !base || !extents) return std::nullopt;
    std::optional<ItemExtent> first;
    if (*extents > 0) {
      const auto index = read_field(fields, pos, index_size);
      const auto offset = read_field(fields, pos, offset_size);
      const auto length = read_field(fields, pos, length_size);
      if (!index || !offset || !length) return std::nullopt;
      first = ItemExtent{*base + *offset, *length, (*method & 0xF) == 1};
      pos += static_cast<size_t>(*extents - 1) * (index_size + offset_size + length_size);  // the other extents
    }
    if (*id == wanted) return (*method & 0xF) <= 1 ? first : std::nullopt;
  }
  return std::nullopt;
}

// The body of the property at 1-based `index` in "ipco", when it is of `type`.
std::optional<std::string_view> property_box(std::string_view meta, size_t index, std::string_view type) {
  const auto properties = find_iso_box(meta, "iprp");
  const auto container = properties ? find_iso_box(properties->body, "ipco") : std::nullopt;
  if (!container) return std::nullopt;
  IsoBoxes boxes(container->body);
  for (size_t at = 1; const auto box = boxes.next(); ++at) {
    if (at == index) return box->type == type ? std::optional(box->body) : std::nullopt;
  }
  return std::nullopt;
}

// The id of the first item of the item information ("iinf") for which `wanted(id, type)` holds.
template <typename Wanted>
std::optional<uint32_t> first_item(std::string_view meta, const Wanted& wanted) {
  const auto info = find_iso_box(meta, "iinf");
  if (!info) return std::nullopt;
  const std::string_view children = full_box_children(*info);
  IsoBoxes entries(children.substr(std::min<size_t>(box_version(*info) == 0 ? 2 : 4, children.size())));
  while (const auto entry = entries.next()) {
    const uint8_t version = box_version(*entry);
    if (entry->type != "infe" || version < 2) continue;
    const std::string_view fields = full_box_children(*entry);
    size_t pos = 0;
    const auto id = read_id(fields, pos, version >= 3);
    pos += 2;  // the protection index
    if (id && pos + 4 <= fields.size() && wanted(*id, fields.substr(pos, 4))) return id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> heif_primary_item(std::string_view meta) {
  const auto primary = find_iso_box(meta, "pitm");
  if (!primary) return std::nullopt;
  size_t pos = 0;
  return read_id(full_box_children(*primary), pos, box_version(*primary) >= 1);
}

std::optional<uint32_t> heif_item_of_type(std::string_view meta, std::string_view type) {
  return first_item(meta, [&](uint32_t, std::string_view its_type) { return its_type == type; });
}

std::optional<std::string_view> heif_item_type(std::string_view meta, uint32_t item) {
  std::optional<std::string_view> type;
  first_item(meta, [&](uint32_t id, std::string_view its_type) {
    if (id == item) type = its_type;
    return id == item;
  });
  return type;
}

std::optional<std::string_view> heif_item_property(std::string_view meta, uint32_t item, std::string_view type) {
  const auto properties = find_iso_box(meta, "iprp");
  const auto associations = properties ? find_iso_box(properties->body, "ipma") : std::nullopt;
  if (!associations) return std::nullopt;
  const bool wide_ids = box_version(*associations) >= 1;
  const unsigned index_width = has_flag(*associations, 1) ? 2 : 1;
  const std::string_view fields = full_box_children(*associations);
  size_t pos = 0;
  const auto entry_count = read_id(fields, pos, true);
  // Every entry takes at least three bytes, so the loop ends at the end of the box.
  for (uint32_t entry = 0; entry_count && entry < *entry_count; ++entry) {
    const auto id = read_id(fields, pos, wide_ids);
    const auto count = read_field(fields, pos, 1);
    if (!id || !count) return std::nullopt;
    for (uint64_t i = 0; i < *count; ++i) {
      const auto association = read_field(fields, pos, index_width);
      if (!association) return std::nullopt;
      const uint64_t index = *association & (index_width == 2 ? 0x7FFF : 0x7F);  // without the "essential" bit
      if (*id != item) continue;
      if (const auto body = property_box(meta, static_cast<size_t>(index), type)) return body;
    }
    if (*id == item) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string_view> heif_item_data(std::string_view file, std::string_view meta, uint32_t item) {
  const auto extent = item_extent(meta, item);
  const auto inline_data = extent && extent->in_meta ? find_iso_box(meta, "idat") : std::nullopt;
  const std::string_view source = extent && extent->in_meta ? (inline_data ? inline_data->body : "") : file;
  if (!extent || extent->offset >= source.size()) return std::nullopt;
  const std::string_view rest = source.substr(static_cast<size_t>(extent->offset));
  if (extent->length == 0) return rest;  // a length of 0 means the rest of the file
  return rest.substr(0, static_cast<size_t>(std::min<uint64_t>(extent->length, rest.size())));
}

}  // namespace quorvel
