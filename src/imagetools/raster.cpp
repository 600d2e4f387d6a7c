/*
 * Creates rasters, reads and writes their samples, and derives new rasters from them. The
 * conversions to 8 bits go pixel by pixel through one RGBA byte form, which hides the source's
 * channel count and sample type. Crop and orientation copy whole pixels as raw bytes instead, so
 * they keep the layout and lose no precision.
 */
#include "imagetools/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorvel {

Raster make_raster(uint32_t width, uint32_t height, int channels, Sample sample) {
  Raster image{width, height, channels, sample, {}};
  // The other fields are set first, because row_bytes() is computed from them.
  image.data.assign(image.row_bytes() * height, 0);
  return image;
}

float sample_at(const Raster& image, size_t i, int c) {
  const size_t at = i * image.channels + c;
  switch (image.sample) {
    case Sample::u8: return image.data[at] / 255.0f;
    case Sample::u16: {
      uint16_t v;
      std::memcpy(&v, image.data.data() + at * 2, 2);
      return v / 65535.0f;
    }
    case Sample::f32: {
      float v;
      std::memcpy(&v, image.data.data() + at * 4, 4);
      // Floats come back as stored, so they may lie outside 0..1.
      return v;
    }
  }
  return 0;
}

void set_sample(Raster& image, size_t i, int c, float value) {
  const size_t at = i * image.channels + c;
  switch (image.sample) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
    // first, because converting an out-of-range float to an integer is undefined.
    case Sample::u8: image.data[at] = uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); return;
    case Sample::u16: {
      const uint16_t v = uint16_t(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
      std::memcpy(image.data.data() + at * 2, &v, 2);
      return;
    }
    // Floats are stored as given, without clamping or rounding.
    case Sample::f32: std::memcpy(image.data.data() + at * 4, &value, 4); return;
  }
}

namespace {

// One 8-bit sample of pixel i: u8 taken exactly, wider samples scaled and rounded.
uint8_t byte_at(const Raster& image, size_t i, int c) {
  if (image.sample == Sample::u8) return image.data[i * image.channels + c];
  return uint8_t(std::clamp(sample_at(image, i, c), 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The pixel as R, G, B, A bytes.
void rgba_at(const Raster& image, size_t i, uint8_t out[4]) {
  const bool grey = image.channels <= 2;
  out[0] = byte_at(image, i, 0);
  out[1] = grey ? out[0] : byte_at(image, i, 1);
  out[2] = grey ? out[0] : byte_at(image, i, 2);
  out[3] = image.has_alpha() ? byte_at(image, i, image.channels - 1) : 255;
}

}  // namespace

Raster to_rgba8(const Raster& image) {
  if (image.channels == 4 && image.sample == Sample::u8) return image;
  Raster out = make_raster(image.width, image.height, 4);
  for (size_t i = 0, n = image.pixels(); i < n; ++i) rgba_at(image, i, &out.data[i * 4]);
  return out;
}

Raster to_rgb8(const Raster& image) {
  if (image.channels == 3 && image.sample == Sample::u8) return image;
  Raster out = make_raster(image.width, image.height, 3);
  uint8_t px[4];
  for (size_t i = 0, n = image.pixels(); i < n; ++i) {
    // rgba_at writes four bytes, so it goes through `px`; writing straight into `out` would run
    // past the end at the last pixel.
    rgba_at(image, i, px);
    std::memcpy(&out.data[i * 3], px, 3);
  }
  return out;
}

Raster flatten_on_white(const Raster& image) {
  if (!image.has_alpha()) return to_rgb8(image);
  Raster out = make_raster(image.width, image.height, 3);
  uint8_t px[4];
  for (size_t i = 0, n = image.pixels(); i < n; ++i) {
    rgba_at(image, i, px);
    const unsigned a = px[3];
    // The division truncates: colour 100 at alpha 128 gives (12800 + 127 × 255) / 255 = 177. Alpha
    // 0 gives exactly 255, and alpha 255 leaves the colour unchanged.
    for (int c = 0; c < 3; ++c) out.data[i * 3 + c] = uint8_t((px[c] * a + (255 - a) * 255) / 255);
  }
  return out;
}

Raster crop(const Raster& image, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  Raster out = make_raster(w, h, image.channels, image.sample);
  const size_t pixel = image.channels * image.sample_bytes();
  // Copied row by row because the two rasters have different row lengths. In an 8-bit RGB image 10
  // pixels wide, a crop at (3, 5) starts at byte 5 × 30 + 3 × 3 = 159.
  for (uint32_t row = 0; row < h; ++row)
    std::memcpy(&out.data[row * out.row_bytes()], &image.data[(y + row) * image.row_bytes() + x * pixel], out.row_bytes());
  return out;
}

Raster apply_orientation(Raster image, int orientation) {
  if (orientation < 2 || orientation > 8) return image;
  // Orientations 5 to 8 exchange rows and columns, so the output's width and height trade places.
  const bool swap = orientation >= 5;
  const uint32_t w = image.width, h = image.height;
  Raster out = make_raster(swap ? h : w, swap ? w : h, image.channels, image.sample);
  const size_t pixel = image.channels * image.sample_bytes();
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t nx = x, ny = y;
      // Maps a source pixel to its place in the output. For a 3 × 2 image and orientation 6, the
      // output is 2 × 3: pixel (0, 0) goes to (1, 0), the top right, and (2, 1) goes to (0, 2),
      // the bottom left.
      switch (orientation) {
        case 2: nx = w - 1 - x; break;                       // mirrored
        case 3: nx = w - 1 - x; ny = h - 1 - y; break;       // turned 180°
        case 4: ny = h - 1 - y; break;                       // mirrored vertically
        case 5: nx = y; ny = x; break;                       // transposed
        case 6: nx = h - 1 - y; ny = x; break;               // turned 90° clockwise
        case 7: nx = h - 1 - y; ny = w - 1 - x; break;       // transversed
        case 8: nx = y; ny = w - 1 - x; break;               // turned 90° counter-clockwise
      }
      std::memcpy(&out.data[(size_t(ny) * out.width + nx) * pixel], &image.data[(size_t(y) * w + x) * pixel], pixel);
    }
  }
  return out;
}

}  // namespace quorvel
