/*
 * Picks a compact PNG layout that still holds the decoded pixels exactly, and writes the rows in
 * it. It first looks for samples that need 16 bits, for transparency and for colour, then tries a
 * palette; if that is ruled out or not worthwhile, it writes grey or RGB rows, with alpha when
 * some pixel needs it. The colour type and bit depth must be set before rows are built, because
 * the row size is computed from them.
 */
#include "imagetools/png_reduce.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace quorvel {
namespace {

int channels_of(int colour_type) {
  switch (colour_type) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
  }
}

uint16_t u16_at(const Raster& image, size_t at) {
  uint16_t v;
  // Samples lie in a byte vector, so memcpy avoids an unaligned or wrongly typed read. `at` counts
  // samples, not bytes.
  std::memcpy(&v, &image.data[at * 2], 2);
  return v;
}

bool fits_in_8_bits(const Raster& image) {
  if (image.sample != Sample::u16) return true;
  for (size_t i = 0, n = image.pixels() * image.channels; i < n; ++i) {
    const uint16_t v = u16_at(image, i);
    // A 16-bit value equals an 8-bit one exactly when both its bytes match, since 65535 = 255 ×
    // 257: 0x1212 becomes 0x12, while 0x1234 has no 8-bit equal.
    if ((v >> 8) != (v & 0xff)) return false;
  }
  return true;
}

// Sample c of pixel i at the raster's own depth.
uint16_t raw_sample(const Raster& image, size_t i, int c) {
  const size_t at = i * image.channels + c;
  return image.sample == Sample::u16 ? u16_at(image, at) : image.data[at];
}

struct Traits {
  bool opaque = true;
  bool grey = true;
};

Traits traits_of(const Raster& image) {
  Traits t;
  const uint16_t full = image.sample == Sample::u16 ? 0xffff : 0xff;
  // Both flags only ever go from true to false, so the scan can stop once neither is left.
  for (size_t i = 0, n = image.pixels(); i < n && (t.opaque || t.grey); ++i) {
    if (image.has_alpha() && raw_sample(image, i, image.channels - 1) != full) t.opaque = false;
    if (image.channels >= 3 && (raw_sample(image, i, 0) != raw_sample(image, i, 1) || raw_sample(image, i, 0) != raw_sample(image, i, 2)))
      t.grey = false;
  }
  return t;
}

void put_sample(std::vector<uint8_t>& out, uint16_t v, bool sixteen) {
  // PNG stores 16-bit samples high byte first, whereas the raster uses the machine's order.
  if (sixteen) out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// Packs palette indices into rows of `depth` bits, leftmost pixel in the high bits.
void pack_indices(PngPixels& px, const std::vector<uint8_t>& indices) {
  const size_t stride = px.row_bytes();
  px.rows.assign(stride * px.height, 0);
  for (uint32_t y = 0; y < px.height; ++y)
    for (uint32_t x = 0; x < px.width; ++x) {
      const size_t bit = size_t(x) * px.bit_depth;
      // At 2 bits a pixel, x = 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. The OR
      // relies on the rows having been zeroed above.
      px.rows[y * stride + bit / 8] |= uint8_t(indices[size_t(y) * px.width + x] << (8 - px.bit_depth - bit % 8));
    }
}

// The palette form when the 8-bit image has at most 256 colours (RGBA keys), translucent entries first.
bool try_palette(const Raster& image, PngPixels& px) {
  std::unordered_map<uint32_t, size_t> counts;
  counts.reserve(512);
  for (size_t i = 0, n = image.pixels(); i < n; ++i) {
    const uint8_t r = uint8_t(raw_sample(image, i, 0));
    const uint8_t g = image.channels >= 3 ? uint8_t(raw_sample(image, i, 1)) : r;
    const uint8_t b = image.channels >= 3 ? uint8_t(raw_sample(image, i, 2)) : r;
    const uint8_t a = image.has_alpha() ? uint8_t(raw_sample(image, i, image.channels - 1)) : 255;
    ++counts[uint32_t(r) << 24 | g << 16 | b << 8 | a];
    // Nothing in `px` has been written yet, so after this return the caller can go on with it as
    // it was.
    if (counts.size() > 256) return false;
  }
  std::vector<std::pair<uint32_t, size_t>> entries(counts.begin(), counts.end());
  std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
    // tRNS gives alpha for the first palette entries and the rest count as opaque, so with
    // translucent entries in front it can stop after the last of them.
    const bool xt = (x.first & 0xff) != 255, yt = (y.first & 0xff) != 255;
    if (xt != yt) return xt;
    if (x.second != y.second) return x.second > y.second;
    return x.first < y.first;  // a fixed order whatever the hash table's
  });
  std::unordered_map<uint32_t, uint8_t> index_of;
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t key = entries[i].first;
    index_of[key] = uint8_t(i);
    px.palette += {char(key >> 24), char(key >> 16), char(key >> 8)};
    if ((key & 0xff) != 255) px.transparency.push_back(char(key & 0xff));
  }
  const size_t n = entries.size();
  px.colour_type = 3;
  // Five colours need 3 bits, but PNG has no such depth, so they take 4.
  px.bit_depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
  std::vector<uint8_t> indices(image.pixels());
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint8_t r = uint8_t(raw_sample(image, i, 0));
    const uint8_t g = image.channels >= 3 ? uint8_t(raw_sample(image, i, 1)) : r;
    const uint8_t b = image.channels >= 3 ? uint8_t(raw_sample(image, i, 2)) : r;
    const uint8_t a = image.has_alpha() ? uint8_t(raw_sample(image, i, image.channels - 1)) : 255;
    // Each pixel's key was counted in the first pass, so the lookup finds an entry and does not
    // insert one.
    indices[i] = index_of[uint32_t(r) << 24 | g << 16 | b << 8 | a];
  }
  pack_indices(px, indices);
  return true;
}

}  // namespace

// Rounded up to whole bytes: 5 pixels at 1 bit give (5 + 7) / 8 = 1, and 9 pixels give 2.
size_t PngPixels::row_bytes() const { return (size_t(width) * channels_of(colour_type) * bit_depth + 7) / 8; }

// 16-bit RGB gives 3 × 16 / 8 = 6. A 1-bit palette would give 0, so the minimum of 1 makes filters
// look one byte back.
size_t PngPixels::filter_unit() const { return std::max<size_t>(1, size_t(channels_of(colour_type)) * bit_depth / 8); }

PngPixels reduce_png_pixels(const Raster& decoded, bool keep_colour_kind) {
  PngPixels px;
  px.width = decoded.width;
  px.height = decoded.height;
  const bool sixteen = !fits_in_8_bits(decoded);
  const Traits traits = traits_of(decoded);
  const bool source_grey = decoded.channels <= 2;
  const bool grey = keep_colour_kind ? source_grey : traits.grey;
  // Grey images of many shades stay grey: a palette would only add its own table.
  const bool palette_allowed = !sixteen && !(keep_colour_kind && source_grey);
  if (palette_allowed && try_palette(decoded, px)) {
    // With more than 16 shades the indices take 8 bits, as much as plain grey does, and the table
    // comes on top. With 16 or fewer they take at most 4 bits, so the palette stays.
    const bool plain_grey = grey && traits.opaque && px.palette.size() / 3 > 16;
    if (!plain_grey) return px;
    // try_palette has already filled in the table, type, depth and rows, so they are cleared
    // before the plain layout is written.
    px = PngPixels{decoded.width, decoded.height};
  }
  px.bit_depth = sixteen ? 16 : 8;
  px.colour_type = grey ? (traits.opaque ? 0 : 4) : (traits.opaque ? 2 : 6);
  const bool keep_alpha = !traits.opaque;
  px.rows.reserve(px.row_bytes() * px.height);
  for (size_t i = 0, n = decoded.pixels(); i < n; ++i) {
    const int colours = grey ? 1 : 3;
    for (int c = 0; c < colours; ++c) {
      const int from = decoded.channels >= 3 ? c : 0;
      const uint16_t v = raw_sample(decoded, i, from);
      put_sample(px.rows, decoded.sample == Sample::u16 && !sixteen ? uint16_t(v & 0xff) : v, sixteen);
    }
    if (keep_alpha) {
      const uint16_t v = raw_sample(decoded, i, decoded.channels - 1);
      put_sample(px.rows, decoded.sample == Sample::u16 && !sixteen ? uint16_t(v & 0xff) : v, sixteen);
    }
  }
  return px;
}

}  // namespace quorvel
