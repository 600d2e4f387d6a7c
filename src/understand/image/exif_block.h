// Finds the EXIF block (a TIFF structure) an image carries: a JPEG's APP1 "Exif" segment, a
// PNG's eXIf chunk, a WebP's EXIF chunk, a HEIF/AVIF "Exif" item, or a TIFF file's own header.
// Used by the EXIF reader; bounded by the bytes given. Pure.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// The block, within `image`; nothing when the format carries none or it lies beyond the bytes.
std::optional<std::string_view> find_exif_block(std::string_view image);

}  // namespace quorvel
