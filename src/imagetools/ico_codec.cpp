// ICO, our own: the largest entry of an icon, a bitmap (with its AND mask) or a PNG file; and an
// icon of one PNG entry.
#include "imagetools/bitmap_dib.h"
#include "imagetools/image_codecs.h"

namespace quorvel {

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
