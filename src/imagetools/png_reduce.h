// The optimiser's lossless reductions: from a decoded PNG to the smallest exact PNG layout (16 to
// 8 bits, alpha dropped, colour to grey, up to 256 colours to a palette of 1-8 bits). Pure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagetools/raster.h"

namespace quorvel {

struct PngPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  int colour_type = 6;  // PNG's: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bit_depth = 8;
  std::string palette;       // PLTE data
  std::string transparency;  // tRNS data
  std::vector<uint8_t> rows;  // unfiltered rows, row_bytes() each

  size_t row_bytes() const;
  size_t filter_unit() const;  // bytes per complete pixel, at least 1
};

// `keep_colour_kind`: a colour profile is kept, so grey and colour may not trade places.
PngPixels reduce_png_pixels(const Raster& decoded, bool keep_colour_kind);

}  // namespace quorvel
