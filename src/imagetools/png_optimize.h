// Lossless PNG re-compression: the standard reductions (bit depth, alpha, grey, palette), four or
// two row-filter strategies tried in parallel, deflate through libdeflate, and only the colour,
// display and animation chunks kept. Animated PNGs are only recompressed. Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

// More pixels than this take the lighter profile (two strategies, libdeflate level 10).
constexpr uint64_t kLightPngProfilePixels = 8'000'000;

// The optimised PNG file, or why the bytes are no valid PNG.
Result<std::string> optimize_png(std::string_view png);

}  // namespace quorvel
