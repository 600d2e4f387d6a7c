// BMP pictures for recognition, through the image tools' own decoder: the engine's reader knows no
// run-length or bit-field bitmaps, which screenshot and paint programs write. Pure.
#pragma once

#include <leptonica/allheaders.h>

#include <string_view>

namespace quorvel_ocr {

// The bitmap in `bytes`, laid over white; null when it cannot be decoded.
Pix* read_bitmap(std::string_view bytes);

}  // namespace quorvel_ocr
