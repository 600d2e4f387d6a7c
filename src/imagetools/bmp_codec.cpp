// BMP and ICO, our own: Windows bitmaps of 1, 4, 8, 24 and 32 bits (uncompressed or 32-bit bit
// fields), and icons whose entries are such bitmaps (with their AND mask) or PNG files.
#include <algorithm>
#include <cstring>

#include "imagetools/image_codecs.h"

namespace quorvel {
namespace {

uint32_t le32(std::string_view b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
void put16(std::string& out, uint16_t v) {
  out.push_back(char(v));
  out.push_back(char(v >> 8));
}

// One bitmap from its info header on; `pixels_at` is where its rows start within `dib`, or 0 for
// "right after the palette". An icon's bitmap states twice its height (colour rows, then the mask).
Result<Raster> decode_dib(std::string_view dib, size_t pixels_at, bool icon) {
  if (dib.size() < 40) return fail("bitmap header cut short");
  const uint32_t header = le32(dib, 0);
  const int32_t stated_width = int32_t(le32(dib, 4));
  int32_t stated_height = int32_t(le32(dib, 8));
  const uint16_t bits = le16(dib, 14);
  const uint32_t compression = le32(dib, 16);
  uint32_t used_colours = le32(dib, 32);
  if (header < 40 || header > dib.size()) return fail("unknown bitmap header");
  if (compression != 0 && !(compression == 3 && bits == 32)) return fail("compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return fail("unsupported bitmap depth");
  const bool top_down = stated_height < 0;
  if (icon) stated_height /= 2;
  const uint64_t width = std::abs(int64_t(stated_width)), height = std::abs(int64_t(stated_height));
  if (width == 0 || height == 0 || width > 1u << 20 || height > 1u << 20) return fail("bitmap size out of range");
  const size_t palette_at = header + (compression == 3 && header == 40 ? 12 : 0);
  if (bits <= 8 && used_colours == 0) used_colours = 1u << bits;
  const size_t palette_size = bits <= 8 ? size_t(used_colours) * 4 : 0;
  if (pixels_at == 0) pixels_at = palette_at + palette_size;
  const size_t stride = (width * bits + 31) / 32 * 4;
  const size_t mask_stride = (width + 31) / 32 * 4;
  if (palette_at + palette_size > dib.size() || pixels_at + stride * height > dib.size())
    return fail("bitmap data cut short");
  const bool has_mask = icon && bits != 32 && pixels_at + stride * height + mask_stride * height <= dib.size();
  Raster image = make_raster(uint32_t(width), uint32_t(height), 4);
  bool any_alpha = false;
  for (uint64_t row = 0; row < height; ++row) {
    const uint64_t y = top_down ? row : height - 1 - row;
    const char* line = dib.data() + pixels_at + row * stride;
    for (uint64_t x = 0; x < width; ++x) {
      uint8_t* px = &image.data[(y * width + x) * 4];
      if (bits >= 24) {
        const size_t at = x * (bits / 8);
        px[0] = line[at + 2], px[1] = line[at + 1], px[2] = line[at];
        px[3] = bits == 32 ? uint8_t(line[at + 3]) : 255;
        any_alpha |= bits == 32 && px[3] != 0;
      } else {
        const size_t bit = x * bits;
        const unsigned index = (uint8_t(line[bit / 8]) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= used_colours) return fail("bitmap colour index out of range");
        const char* entry = dib.data() + palette_at + index * 4;
        px[0] = entry[2], px[1] = entry[1], px[2] = entry[0], px[3] = 255;
      }
      if (has_mask) {
        const char* mask = dib.data() + pixels_at + stride * height + row * mask_stride;
        if ((uint8_t(mask[x / 8]) >> (7 - x % 8)) & 1) px[3] = 0;
      }
    }
  }
  // A 32-bit bitmap whose fourth bytes are all zero carries no alpha at all.
  if (bits == 32 && !any_alpha)
    for (size_t i = 0; i < image.pixels(); ++i) image.data[i * 4 + 3] = 255;
  if (bits != 32 && !has_mask) return to_rgb8(image);
  return image;
}

}  // namespace

Result<Raster> decode_bmp(std::string_view bytes) {
  if (bytes.size() < 14 || bytes.substr(0, 2) != "BM") return fail("not a BMP header");
  const uint32_t pixels_at = le32(bytes, 10);
  if (pixels_at < 14 || pixels_at >= bytes.size()) return fail("bitmap data offset out of range");
  return decode_dib(bytes.substr(14), pixels_at - 14, false);
}

Result<Raster> decode_ico(std::string_view bytes) {
  if (bytes.size() < 6 || le16(bytes, 0) != 0 || le16(bytes, 2) != 1) return fail("not an ICO header");
  const uint16_t count = le16(bytes, 4);
  if (count == 0 || 6 + size_t(count) * 16 > bytes.size()) return fail("icon directory cut short");
  size_t best = 0;
  uint64_t best_area = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 6 + i * 16;
    const uint64_t w = uint8_t(bytes[entry]) ? uint8_t(bytes[entry]) : 256, h = uint8_t(bytes[entry + 1]) ? uint8_t(bytes[entry + 1]) : 256;
    if (w * h > best_area) best_area = w * h, best = entry;
  }
  const uint32_t size = le32(bytes, best + 8), offset = le32(bytes, best + 12);
  if (offset >= bytes.size() || size > bytes.size() - offset) return fail("icon image lies beyond the file");
  const std::string_view image = bytes.substr(offset, size);
  if (image.substr(0, 8) == "\x89PNG\r\n\x1a\n") return decode_png(image);
  return decode_dib(image, 0, true);
}

Result<std::string> encode_bmp(const Raster& image) {
  const Raster rgb = to_rgb8(image);
  const uint64_t stride = (uint64_t(rgb.width) * 3 + 3) / 4 * 4;
  const uint64_t data_size = stride * rgb.height;
  if (54 + data_size > 0xffffffffull) return fail("image too large for a BMP file");
  std::string out;
  out.reserve(54 + data_size);
  out += "BM";
  put32(out, uint32_t(54 + data_size));
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, rgb.width);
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
    out.append(stride - size_t(rgb.width) * 3, '\0');
  }
  return out;
}

Result<std::string> encode_ico(const Raster& image) {
  if (image.width > 256 || image.height > 256) return fail("icons can be at most 256 pixels on a side");
  auto png = encode_png(to_rgba8(image), 9);
  if (!png) return png.error();
  std::string out;
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  out.push_back(char(image.width == 256 ? 0 : image.width));
  out.push_back(char(image.height == 256 ? 0 : image.height));
  out.push_back(0);  // no palette
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, uint32_t(png->size()));
  put32(out, 22);
  return out + *png;
}

}  // namespace quorvel
