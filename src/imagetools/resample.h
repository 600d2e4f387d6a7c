// Separable resampling to an exact new size: triangle (bilinear) for estimates, Lanczos with three
// lobes for written results, area averaging for thumbnails and icons. Rows are spread over the TBB
// pool; the output keeps the input's layout. Pure; safe on any thread.
#pragma once

#include "imagetools/raster.h"

namespace quorvel {

enum class ResampleFilter { triangle, lanczos3, area };

// The image scaled to width × height (each at least 1).
Raster resample(const Raster& image, uint32_t width, uint32_t height, ResampleFilter filter);

// The size that fits inside box × box with proportions kept: each side = round(side × scale),
// halves away from zero, at least 1, with scale = min(box ÷ width, box ÷ height).
void fit_inside(uint32_t width, uint32_t height, double box, uint32_t& out_width, uint32_t& out_height);

}  // namespace quorvel
