// The device-independent bitmap that BMP files and icon entries hold, and the little-endian numbers
// both formats are written in. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "imagetools/raster.h"
#include "platform/result.h"

namespace quorvel {

inline uint32_t le32(std::string_view b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
inline uint16_t le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
inline void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
inline void put16(std::string& out, uint16_t v) {
  out.push_back(char(v));
  out.push_back(char(v >> 8));
}

// One bitmap from its info header on; `pixels_at` is where its rows start within `dib`, or 0 for
// "right after the palette". An icon's bitmap states twice its height (colour rows, then the mask).
Result<Raster> decode_dib(std::string_view dib, size_t pixels_at, bool icon);

}  // namespace quorvel
