// Locates the EXIF item of a HEIF or AVIF image through its item information ("iinf") and item
// location ("iloc") boxes, for the EXIF reader. Only what lies within the bytes given is found.
// Pure.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// The EXIF block (a TIFF structure) of the "Exif" item stored in the file itself; nothing when
// the image has none, keeps it elsewhere, or it lies beyond the bytes.
std::optional<std::string_view> heif_exif_block(std::string_view file);

}  // namespace quorvel
