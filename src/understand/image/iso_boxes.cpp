/*
 * Steps through length-prefixed boxes in a byte view and hands out views into the same bytes, so a
 * result lasts only as long as the caller's buffer. A lookup starts a fresh walk at the first byte
 * and stays on one nesting level, because next() skips a box's contents whole.
 */
#include "understand/image/iso_boxes.h"

#include <algorithm>

#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

constexpr uint64_t kHeaderSize = 8;
constexpr uint64_t kLargeHeaderSize = 16;
constexpr size_t kVersionAndFlags = 4;

}  // namespace

std::optional<IsoBox> IsoBoxes::next() {
  const auto size32 = read_u32(bytes_, pos_, ByteOrder::Big);
  const auto type = bytes_at(bytes_, pos_ + 4, 4);
  if (!size32 || !type) return std::nullopt;
  uint64_t header = kHeaderSize;
  uint64_t size = *size32;
  if (size == 1) {  // a 64-bit size follows the type
    const auto size64 = read_u64(bytes_, pos_ + 8, ByteOrder::Big);
    if (!size64) return std::nullopt;
    header = kLargeHeaderSize;
    size = *size64;
  } else if (size == 0) {  // the box runs to the end of the file
    size = bytes_.size() - pos_;
  }
  // A size below its own header, such as 5, gives no usable next position, so the walk is ended
  // for later calls too.
  if (size < header) {
    pos_ = bytes_.size();
    return std::nullopt;
  }
  const uint64_t remaining = bytes_.size() - pos_;
  // With size 24, 20 bytes remaining and an 8-byte header, the body is 12 bytes.
  const std::string_view body = bytes_.substr(pos_, static_cast<size_t>(std::min(size, remaining))).substr(
      static_cast<size_t>(std::min(header, remaining)));
  // Comparing before adding keeps a huge 64-bit size from wrapping the cursor.
  pos_ = size >= remaining ? bytes_.size() : pos_ + static_cast<size_t>(size);
  return IsoBox{*type, body};
}

std::optional<IsoBox> find_iso_box(std::string_view bytes, std::string_view type) {
  IsoBoxes boxes(bytes);
  while (const auto box = boxes.next()) {
    if (box->type == type) return box;
  }
  return std::nullopt;
}

std::string_view full_box_children(const IsoBox& box) {
  return box.body.substr(std::min(kVersionAndFlags, box.body.size()));
}

std::optional<std::string_view> heif_meta_children(std::string_view file) {
  const auto meta = find_iso_box(file, "meta");
  if (!meta) return std::nullopt;
  return full_box_children(*meta);
}

}  // namespace quorvel
