// Fuzz target: the PNG optimiser on arbitrary bytes (of a small picture while fuzzing, see
// fuzz_picture_size.h); a PNG our decoder reads stays readable.
#include <cstddef>
#include <cstdint>

#include "imagetools/image_codecs.h"
#include "imagetools/png_optimize.h"
#include "support/imagetools/fuzz_picture_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view png(reinterpret_cast<const char*>(data), size);
  if (!quorvel::testing::small_enough_to_fuzz(png)) return 0;
  const auto optimized = quorvel::optimize_png(png);
  if (optimized && quorvel::decode_png(png) && !quorvel::decode_png(*optimized)) __builtin_trap();
  return 0;
}
