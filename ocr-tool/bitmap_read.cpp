/*
 * Decodes BMP bytes, flattens any transparency onto white and copies the pixels into a new 32-bit
 * Leptonica Pix. It returns null when decoding or allocation fails; otherwise the caller owns the
 * Pix and must release it with pixDestroy.
 */
#include "bitmap_read.h"

#include <vector>

#include "imagetools/image_codecs.h"

namespace quorvel_ocr {

Pix* read_bitmap(std::string_view bytes) {
  auto decoded = quorvel::decode_bmp(bytes);
  if (!decoded) return nullptr;
  const quorvel::Raster rgb = quorvel::flatten_on_white(*decoded);
  std::vector<uint8_t>().swap(decoded->data);  // freed before the engine's copy is made
  Pix* pix = pixCreate(int(rgb.width), int(rgb.height), 32);
  if (!pix) return nullptr;
  l_uint32* data = pixGetData(pix);
  const l_int32 words_a_row = pixGetWpl(pix);
  for (uint32_t y = 0; y < rgb.height; ++y) {
    const uint8_t* row = &rgb.data[size_t(y) * rgb.row_bytes()];
    // Rows advance by Leptonica's own stride, counted in 32-bit words, while the source row holds
    // three bytes per pixel.
    l_uint32* line = data + size_t(y) * words_a_row;
    for (uint32_t x = 0; x < rgb.width; ++x) composeRGBPixel(row[x * 3], row[x * 3 + 1], row[x * 3 + 2], &line[x]);
  }
  return pix;
}

}  // namespace quorvel_ocr
