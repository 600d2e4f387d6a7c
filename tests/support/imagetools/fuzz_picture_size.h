// The size bound of the image fuzz targets. Work on a large picture (a canvas of hundreds of
// megabytes, which a few bytes can declare) takes seconds under the sanitizers, so the fuzzer
// would barely mutate, and it reaches nothing a small picture does not. Header-only.
#pragma once

#include <cstdint>
#include <string_view>

#include "imagetools/raster.h"
#include "understand/image/image_size.h"

namespace quorvel::testing {

// 128 x 128: room for every colour of a palette, and many inputs a second.
inline constexpr uint64_t kFuzzPicturePixels = 128 * 128;

// Whether a fuzz target takes `bytes`. While fuzzing (the libFuzzer build), not when their header
// states more pixels than kFuzzPicturePixels but no more than the program's pixel cap: a size over
// that cap is refused before anything is allocated, so it is taken, as are bytes without a header
// read_image_size reads. A replay (the normal build) takes every seed and kept finding, whatever
// its size.
inline bool small_enough_to_fuzz([[maybe_unused]] std::string_view bytes) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  const auto size = read_image_size(bytes);
  if (!size) return true;
  const uint64_t pixels = uint64_t{size->width} * size->height;
  return pixels <= kFuzzPicturePixels || pixels > kMaxImagePixels;
#else
  return true;
#endif
}

}  // namespace quorvel::testing
