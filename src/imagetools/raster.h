// Raster: a decoded image in memory (grey, grey with alpha, RGB or RGBA; 8-bit, 16-bit or float
// samples), and the layout conversions, crop and EXIF orientation the image tools apply to it.
// Plain values; pure functions, safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/image_data_bounds.h"

namespace quorvel {

// More pixels than kMaxImagePixels are refused before decoding (also inside icons), and as a
// resize target before resampling: beyond it a single image could exhaust memory.

// Larger files are refused before a byte is read: an image of kMaxImagePixels stored without
// compression in the widest layout (RGBA of 32-bit floats, 16 bytes a pixel), with room for metadata.
constexpr uint64_t kMaxImageFileBytes = kMaxImagePixels * 16 + (64u << 20);

// Whether a width × height image may be decoded at all; decoders ask before they allocate.
inline bool within_pixel_cap(uint64_t width, uint64_t height) { return width * height <= kMaxImagePixels; }

enum class Sample { u8, u16, f32 };

struct Raster {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 4;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
  Sample sample = Sample::u8;
  std::vector<uint8_t> data;  // rows top to bottom, samples interleaved, native byte order

  bool has_alpha() const { return channels == 2 || channels == 4; }
  size_t sample_bytes() const { return sample == Sample::u8 ? 1 : sample == Sample::u16 ? 2 : 4; }
  size_t row_bytes() const { return size_t(width) * channels * sample_bytes(); }
  uint64_t pixels() const { return uint64_t(width) * height; }
};

// A zero-filled raster of the given layout.
Raster make_raster(uint32_t width, uint32_t height, int channels, Sample sample = Sample::u8);

// Sample `c` of pixel `i` (counted row by row), scaled to 0..1.
float sample_at(const Raster& image, size_t i, int c);
// Writes a 0..1 value (clamped, rounded) as sample `c` of pixel `i`.
void set_sample(Raster& image, size_t i, int c, float value);

// 8-bit RGBA / RGB copies (grey spread over the colours; alpha dropped by to_rgb8, not laid over anything).
Raster to_rgba8(const Raster& image);
Raster to_rgb8(const Raster& image);
// 8-bit RGB with every pixel laid over white: c = (c × a + (255 − a) × 255) ÷ 255.
Raster flatten_on_white(const Raster& image);

// The w × h pixels at (x, y), same layout; the rectangle must lie inside the image.
Raster crop(const Raster& image, uint32_t x, uint32_t y, uint32_t w, uint32_t h);

// Turns and mirrors the pixels as EXIF orientation 1..8 names; other values leave it as it is.
Raster apply_orientation(Raster image, int orientation);

}  // namespace quorvel
