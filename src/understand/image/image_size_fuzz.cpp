// Fuzz target: the image-header reader on arbitrary bytes; a size it gives has no zero side.
#include <cstddef>
#include <cstdint>

#include "understand/image/image_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pixels = quorvel::read_image_size(std::string_view(reinterpret_cast<const char*>(data), size));
  if (pixels && (pixels->width == 0 || pixels->height == 0)) __builtin_trap();
  return 0;
}
