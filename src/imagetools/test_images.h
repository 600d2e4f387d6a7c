// Small images made in the tests of the image tools: patterned rasters and their files written
// with our own writers, so every fixture is built in the test that uses it. Test-only, header-only.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "imagetools/image_codecs.h"
#include "imagetools/raster.h"

namespace quorvel::testing {

// A width × height raster whose pixels differ by position (a gradient with some structure).
inline Raster patterned_raster(uint32_t width, uint32_t height, int channels, Sample sample = Sample::u8) {
  Raster image = make_raster(width, height, channels, sample);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        const float v = float((x * (c + 1) * 37 + y * 11 + ((x / 7 + y / 5) % 3) * 40) % 256) / 255.0f;
        set_sample(image, size_t(y) * width + x, c, c == 3 || (c == 1 && channels == 2) ? 1.0f - v / 2 : v);
      }
  return image;
}

inline std::string write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

inline std::string write_png_file(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  return write_bytes(path, encode_png(patterned_raster(width, height, 3)).value());
}

}  // namespace quorvel::testing
