// The body every image decoder's fuzz target shares: decode the bytes (of a small picture while
// fuzzing, see fuzz_picture_size.h), then check what any decoded raster must hold (within the pixel
// cap, exactly the bytes its layout needs). Header-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/result.h"
#include "imagetools/raster.h"
#include "support/imagetools/fuzz_picture_size.h"

namespace quorvel::testing {

inline int fuzz_image_decoder(Result<Raster> (*decode)(std::string_view), const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!small_enough_to_fuzz(bytes)) return 0;
  const auto image = decode(bytes);
  if (image && (!within_pixel_cap(image->width, image->height) || image->data.size() != image->row_bytes() * image->height))
    __builtin_trap();
  return 0;
}

}  // namespace quorvel::testing
