// The pixel size of an image, read from its header: PNG, JPEG, GIF, BMP, TIFF, WebP, ICO, and
// HEIF/AVIF (the image spatial extents property). Inspection calls it on a file's first bytes;
// every offset is checked against them and every walk is bounded. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size the header states, recognised by the bytes' own magic number; nothing for another
// format, a header cut short, or a zero width or height.
std::optional<PixelSize> read_image_size(std::string_view bytes);

}  // namespace quorvel
