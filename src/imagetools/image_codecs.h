// The image tools' decoders and writers, one pair per format over the Debian codec libraries (BMP
// and ICO are our own). Decoders take the whole file's bytes and never throw; writers answer the
// file's bytes. Errors carry the library's own reason. Safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "imagetools/raster.h"

namespace quorvel {

Result<Raster> decode_jpeg(std::string_view bytes);
Result<Raster> decode_png(std::string_view bytes);
Result<Raster> decode_webp(std::string_view bytes);
Result<Raster> decode_tiff(std::string_view bytes);
Result<Raster> decode_gif(std::string_view bytes);  // the first frame on its canvas, RGBA
Result<Raster> decode_bmp(std::string_view bytes);
Result<Raster> decode_ico(std::string_view bytes);  // the largest entry

// Baseline JPEG of 8-bit RGB (or grey) at quality 1..100, every component at full resolution.
Result<std::string> encode_jpeg(const Raster& rgb, int quality);
// PNG in the image's own layout (8 or 16 bits); `level` is zlib's 0..9.
Result<std::string> encode_png(const Raster& image, int level = 6);
// PNG of palette indices; `palette` holds RGBA entries, transparency written when any alpha < 255.
Result<std::string> encode_indexed_png(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                       const std::vector<uint8_t>& palette_rgba);
// Lossy at quality < 100 (alpha compressed), lossless at 100; 8-bit RGB or RGBA.
Result<std::string> encode_webp(const Raster& image, int quality);
Result<std::string> encode_tiff(const Raster& image);
// One frame, 256 colours from NeuQuant, alpha < 128 transparent.
Result<std::string> encode_gif(const Raster& image);
Result<std::string> encode_bmp(const Raster& image);  // 24-bit RGB
Result<std::string> encode_ico(const Raster& image);  // one PNG entry, at most 256 × 256

}  // namespace quorvel
