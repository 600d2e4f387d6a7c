// The size cap of the image fuzz targets that do more than decode (optimise, estimate, convert):
// such work on a large picture takes seconds under the sanitizers, so the fuzzer would barely
// mutate, and it reaches nothing a small picture does not. Header-only.
#pragma once

#include <cstdint>
#include <string_view>

#include "understand/image/image_size.h"

namespace quorvel::testing {

// 128 x 128: room for every colour of a palette, and many inputs a second.
inline constexpr uint64_t kFuzzPicturePixels = 128 * 128;

// Whether a fuzz target takes `bytes`: false when their header states more pixels than the cap
// (bytes without a header it can read are taken: the decoders refuse them quickly).
inline bool small_enough_to_fuzz(std::string_view bytes) {
  const auto size = read_image_size(bytes);
  return !size || uint64_t{size->width} * size->height <= kFuzzPicturePixels;
}

}  // namespace quorvel::testing
