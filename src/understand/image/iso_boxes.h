// Walks the boxes of an ISO base media file (HEIF and AVIF images) for the image-size and EXIF
// readers. Bounded by the bytes given: each box moves the walk forward by at least its header,
// and a box cut by the end of the bytes is the last one. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel {

struct IsoBox {
  std::string_view type;  // four characters: "meta", "ispe" ...
  std::string_view body;  // the bytes after the header; shorter when the input is cut
};

class IsoBoxes {
 public:
  explicit IsoBoxes(std::string_view bytes) : bytes_(bytes) {}
  // The next box at this level; nothing at the end or at a malformed header.
  std::optional<IsoBox> next();

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// The first box of `type` directly inside `bytes`.
std::optional<IsoBox> find_iso_box(std::string_view bytes, std::string_view type);

// The children of a full box (one that opens with a version and flags): its body after them.
std::string_view full_box_children(const IsoBox& box);

// The children of the file's "meta" box (where HEIF keeps its items and their properties).
std::optional<std::string_view> heif_meta_children(std::string_view file);

}  // namespace quorvel
