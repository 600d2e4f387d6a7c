/*
 * Splits a PNG into chunks and writes chunks back, with the CRC checked on the way in and computed
 * on the way out. Splitting copies types and data, so the result does not depend on the input
 * buffer.
 */
#include "imagetools/png_chunks.h"

#include <libdeflate.h>

#include <algorithm>

namespace quorvel {
namespace {

uint32_t be32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint8_t(b[at + 1]) << 16 | uint8_t(b[at + 2]) << 8 | uint8_t(b[at + 3]);
}
void put_be32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
}

}  // namespace

Result<std::vector<PngChunk>> split_png_chunks(std::string_view png) {
  if (png.substr(0, 8) != "\x89PNG\r\n\x1A\n") return fail("not a PNG signature");
  std::vector<PngChunk> chunks;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const uint32_t length = be32(png, at);
    // The loop condition guarantees 12 bytes from `at`, so this subtraction cannot wrap, whereas
    // adding a huge length to `at` could where size_t is 32 bits.
    if (length > png.size() - at - 12) return fail("PNG chunk cut short");
    const std::string_view typed = png.substr(at + 4, 4 + size_t(length));
    const uint32_t crc = uint32_t(libdeflate_crc32(0, typed.data(), typed.size()));
    if (crc != be32(png, at + 8 + length)) return fail("PNG chunk checksum mismatch");
    chunks.push_back({std::string(typed.substr(0, 4)), std::string(typed.substr(4))});
    at += 12 + size_t(length);
    // Bytes after IEND are ignored.
    if (chunks.back().type == "IEND") break;
  }
  if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().data.size() != 13)
    return fail("PNG header missing");
  if (chunks.back().type != "IEND") return fail("PNG file cut short");
  return chunks;
}

void append_png_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_be32(out, uint32_t(data.size()));
  // The CRC covers type and data but not the length, so it starts here. Neither view may point
  // into `out`, whose growth can move its bytes.
  const size_t typed_at = out.size();
  out.append(type);
  out.append(data);
  put_be32(out, uint32_t(libdeflate_crc32(0, out.data() + typed_at, out.size() - typed_at)));
}

bool is_kept_png_chunk(std::string_view type) {
  const auto& kept = kept_png_chunks();
  return std::find(kept.begin(), kept.end(), type) != kept.end();
}

}  // namespace quorvel
