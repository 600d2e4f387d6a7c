// Bounds-checked little-endian reads from byte strings, for the readers of binary formats
// (compound files, Word, Excel and PowerPoint records).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// The 16-bit value at `offset`; nothing when it does not lie wholly within `data`.
inline std::optional<uint16_t> le16_at(std::string_view data, uint64_t offset) {
  if (offset > data.size() || data.size() - offset < 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The 32-bit value at `offset`; nothing when it does not lie wholly within `data`.
inline std::optional<uint32_t> le32_at(std::string_view data, uint64_t offset) {
  if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace quorvel
