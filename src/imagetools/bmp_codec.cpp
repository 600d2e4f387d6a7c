// BMP, our own: Windows bitmaps of 1, 4, 8, 16, 24 and 32 bits (stored rows, 16- and 32-bit
// bit fields, 4- and 8-bit runs), also inside icons.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "imagetools/bitmap_dib.h"
#include "imagetools/image_codecs.h"

namespace quorvel {
namespace {

// The bits of a bit-field pixel, and how to widen a field's value to eight bits.
struct BitField {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  // Turns a mask into the shift down to its lowest set bit and the largest value the field can
  // hold: 0x7C00 gives shift 10 and max 31.
  static BitField of(uint32_t mask) {
    BitField field{mask, 0, 0};
    // Without this return the loop below would never meet a set bit.
    if (mask == 0) return field;
    while (!(mask >> field.shift & 1)) ++field.shift;
    field.max = mask >> field.shift;
    return field;
  }
  // Scales the field to 0–255 by its own maximum, so 31 of 31 becomes 255 and 16 of 31 becomes
  // 131. An absent field answers nullopt, which also avoids dividing by a zero max; the caller
  // picks the default.
  std::optional<uint8_t> value(uint32_t pixel) const {
    if (mask == 0) return std::nullopt;
    return uint8_t(((pixel & mask) >> shift) * 255 / max);
  }
};

// How a bitmap codes its pixels: stored rows, or runs of palette indices.
enum class Coding { rows = 0, rle8 = 1, rle4 = 2, bit_fields = 3 };

// The palette indices of a run-length bitmap (bottom-up), 0 where the runs leave a pixel unset.
// A run that goes past its row is cut there; data cut short ends the picture where it stops.
std::vector<uint8_t> rle_indices(std::string_view data, uint64_t width, uint64_t height, bool four_bits) {
  std::vector<uint8_t> indices(width * height, 0);
  uint64_t x = 0, y = 0;
  const auto put = [&](uint8_t index) {
    // Runs count rows from the bottom while the result is stored top row first, hence the flip.
    // Pixels outside the picture are dropped, since a jump can move x or y past the edge.
    if (x < width && y < height) indices[(height - 1 - y) * width + x] = index;
    ++x;
  };
  // The high half of a byte comes first: 0x3A repeated over five pixels gives 3, 10, 3, 10, 3.
  const auto nibble = [](uint8_t byte, uint64_t i) { return uint8_t(i % 2 ? byte & 15 : byte >> 4); };
  for (size_t at = 0; at + 2 <= data.size() && y < height;) {
    // Data comes in byte pairs. A non-zero count repeats the value; a zero count makes the second
    // byte a command: 0 ends the row, 1 ends the picture, 2 jumps, and 3 or more announces that
    // many literal pixels.
    const uint8_t count = uint8_t(data[at]), value = uint8_t(data[at + 1]);
    at += 2;
    if (count > 0) {
      for (uint64_t i = 0; i < count && x < width; ++i) put(four_bits ? nibble(value, i) : value);
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (at + 2 > data.size()) break;
      // The jump is relative, right and up; the pixels it passes over keep index 0.
      x += uint8_t(data[at]), y += uint8_t(data[at + 1]);
      at += 2;
    } else {
      // Five literal 4-bit pixels take 3 bytes. The padding to an even length makes the step below
      // 4, taken in full even when the row's edge stopped the copying early.
      const size_t bytes = four_bits ? (value + 1) / 2 : value;
      if (at + bytes > data.size()) break;
      for (uint64_t i = 0; i < value && x < width; ++i) put(four_bits ? nibble(uint8_t(data[at + i / 2]), i) : uint8_t(data[at + i]));
      at += (bytes + 1) / 2 * 2;
    }
  }
  return indices;
}

}  // namespace

Result<Raster> decode_dib(std::string_view dib, size_t pixels_at, bool icon) {
  if (dib.size() < 40) return fail("bitmap header cut short");
  const uint32_t header = le32(dib, 0);
  const int32_t stated_width = int32_t(le32(dib, 4));
  int32_t stated_height = int32_t(le32(dib, 8));
  const uint16_t bits = le16(dib, 14);
  const uint32_t compression = le32(dib, 16);
  uint32_t used_colours = le32(dib, 32);
  if (header < 40 || header > dib.size()) return fail("unknown bitmap header");
  const Coding coding = Coding(compression);
  const bool run_length = (coding == Coding::rle8 && bits == 8) || (coding == Coding::rle4 && bits == 4);
  const bool fields = coding == Coding::bit_fields && (bits == 16 || bits == 32);
  if (coding != Coding::rows && !run_length && !fields) return fail("unsupported bitmap compression");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return fail("unsupported bitmap depth");
  const bool top_down = stated_height < 0;
  if (top_down && run_length) return fail("run-length bitmaps are stored bottom up");
  // An icon's stated height covers colour rows and mask rows together, so 64 means a picture 32
  // high.
  if (icon) stated_height /= 2;
  // Widened before taking the absolute value, because the most negative 32-bit number has no
  // positive 32-bit counterpart.
  const uint64_t width = std::abs(int64_t(stated_width)), height = std::abs(int64_t(stated_height));
  // The cap of 2^20 a side also keeps the size products below well within 64 bits.
  if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20) return fail("bitmap size out of range");
  // The colour masks sit right after the 40 bytes of the first header: after it, or inside a longer one.
  constexpr size_t kMasksAt = 40;
  // With a 40-byte header the three masks occupy 12 bytes of their own, so what follows starts at
  // 52; a longer header already contains them.
  const size_t palette_at = header + (fields && header == 40 ? 12 : 0);
  if (fields && kMasksAt + 12 > dib.size()) return fail("bitmap data cut short");
  // Zero stands for the full palette of the depth, such as 16 colours at 4 bits.
  if (bits <= 8 && used_colours == 0) used_colours = 1u << bits;
  const size_t palette_size = bits <= 8 ? size_t(used_colours) * 4 : 0;
  if (pixels_at == 0) pixels_at = palette_at + palette_size;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  // The mask below is padded the same way at one bit a pixel.
  const size_t stride = (width * bits + 31) / 32 * 4;
  const size_t mask_stride = (width + 31) / 32 * 4;
  if (palette_at + palette_size > dib.size() || pixels_at > dib.size()) return fail("bitmap data cut short");
  // Runs can state any size in a few bytes; stored rows must all lie in the file.
  if (run_length ? !picture_fits_file(width, height, 32, PixelCoding::unbounded, dib.size())
                 : pixels_at + stride * height > dib.size())
    return fail(run_length ? "image too large" : "bitmap data cut short");
  // A 32-bit icon relies on its alpha bits instead. For other depths a mask that does not fit in
  // the data is ignored, not treated as an error.
  const bool has_mask = icon && bits != 32 && pixels_at + stride * height + mask_stride * height <= dib.size();
  const bool wide = bits == 16 || bits == 32;
  const uint32_t default_masks[2][4] = {{0x7C00, 0x03E0, 0x001F, 0}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
  BitField channel[4];
  for (int c = 0; c < 4 && wide; ++c) {
    // The alpha mask is the fourth, at bytes 52 to 55, so only a header of at least 56 bytes
    // states it; otherwise the default for the depth applies.
    const bool stated = fields && (c < 3 || header >= 56);
    channel[c] = BitField::of(stated ? le32(dib, kMasksAt + 4 * c) : default_masks[bits == 32][c]);
  }
  const std::vector<uint8_t> runs =
      run_length ? rle_indices(dib.substr(pixels_at), width, height, bits == 4) : std::vector<uint8_t>{};
  Raster image = make_raster(uint32_t(width), uint32_t(height), 4);
  bool any_alpha = false;
  for (uint64_t row = 0; row < height; ++row) {
    // `row` counts in file order and `y` in picture order. Run-length indices are already in
    // picture order, so they are looked up by `y`.
    const uint64_t y = top_down ? row : height - 1 - row;
    const char* line = run_length ? nullptr : dib.data() + pixels_at + row * stride;
    for (uint64_t x = 0; x < width; ++x) {
      uint8_t* px = &image.data[(y * width + x) * 4];
      if (wide) {
        const uint32_t pixel = bits == 16 ? le16(std::string_view(line, stride), x * 2) : le32(std::string_view(line, stride), x * 4);
        for (int c = 0; c < 3; ++c) px[c] = channel[c].value(pixel).value_or(0);
        const auto alpha = channel[3].value(pixel);
        px[3] = alpha.value_or(255);
        any_alpha |= alpha.value_or(0) != 0;
      } else if (bits == 24) {
        px[0] = line[x * 3 + 2], px[1] = line[x * 3 + 1], px[2] = line[x * 3];
        px[3] = 255;
      } else {
        const size_t bit = x * bits;
        // Leftmost pixels sit in the highest bits: at 4 bits, x = 1 starts at bit 4 and needs no
        // shift, giving the low half of byte 0.
        const unsigned index = run_length ? runs[y * width + x] : (uint8_t(line[bit / 8]) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // Keeps the palette read below inside the range already checked against the data.
        if (index >= used_colours) return fail("bitmap colour index out of range");
        const char* entry = dib.data() + palette_at + index * 4;
        px[0] = entry[2], px[1] = entry[1], px[2] = entry[0], px[3] = 255;
      }
      if (has_mask) {
        // Mask rows follow the colour rows in the same file order, hence `row` and not `y`. A set
        // bit makes the pixel transparent.
        const char* mask = dib.data() + pixels_at + stride * height + row * mask_stride;
        if ((uint8_t(mask[x / 8]) >> (7 - x % 8)) & 1) px[3] = 0;
      }
    }
  }
  // A bitmap whose alpha bits are all zero carries no alpha at all.
  if (channel[3].mask != 0 && !any_alpha)
    for (size_t i = 0; i < image.pixels(); ++i) image.data[i * 4 + 3] = 255;
  if (channel[3].mask == 0 && !has_mask) return to_rgb8(image);
  return image;
}

Result<Raster> decode_bmp(std::string_view bytes) {
  if (bytes.size() < 14 || bytes.substr(0, 2) != "BM") return fail("not a BMP header");
  const uint32_t pixels_at = le32(bytes, 10);
  if (pixels_at < 14 || pixels_at >= bytes.size()) return fail("bitmap data offset out of range");
  // The file counts the offset from its start, but the bitmap begins after the 14-byte file
  // header, so 54 becomes 40.
  return decode_dib(bytes.substr(14), pixels_at - 14, false);
}

Result<std::string> encode_bmp(const Raster& image) {
  const Raster rgb = to_rgb8(image);
  const uint64_t stride = (uint64_t(rgb.width) * 3 + 3) / 4 * 4;
  const uint64_t data_size = stride * rgb.height;
  // The file states its own size in 32 bits, so a larger one could not be described.
  if (54 + data_size > 0xffffffffull) return fail("image too large for a BMP file");
  std::string out;
  out.reserve(54 + data_size);
  out += "BM";
  put32(out, uint32_t(54 + data_size));
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, rgb.width);
  // A positive height declares rows stored bottom up, which is why the loop below writes the last
  // row first.
  put32(out, rgb.height);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, uint32_t(data_size));
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (uint32_t row = rgb.height; row-- > 0;) {
    const uint8_t* line = &rgb.data[size_t(row) * rgb.row_bytes()];
    for (uint32_t x = 0; x < rgb.width; ++x) {
      out.push_back(char(line[x * 3 + 2]));
      out.push_back(char(line[x * 3 + 1]));
      out.push_back(char(line[x * 3]));
    }
    // Fills the row up to the stride: 5 pixels take 15 bytes and get one zero.
    out.append(stride - size_t(rgb.width) * 3, '\0');
  }
  return out;
}

}  // namespace quorvel
