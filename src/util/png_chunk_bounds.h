// Where a PNG file's chunks end, for the readers that hand PNG bytes to libpng (the image tools'
// decoder, the recognition tool): libpng allocates a chunk's stated length before it reads the
// data, and only warns when an ancillary chunk states more than its own bound, so a chunk whose
// stated length runs past the end of the file is refused before libpng sees it. Header-only, pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// The end of the chunk that starts at `at` (length, type, data and CRC), when all of it lies in
// `bytes`; none when its stated length runs past their end.
inline std::optional<size_t> png_chunk_end(std::string_view bytes, size_t at) {
  if (at > bytes.size() || bytes.size() - at < 8) return std::nullopt;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + at);
  const uint64_t length = uint64_t(b[0]) << 24 | uint64_t(b[1]) << 16 | uint64_t(b[2]) << 8 | b[3];
  const uint64_t end = uint64_t(at) + 12 + length;
  if (end > bytes.size()) return std::nullopt;
  return size_t(end);
}

// Whether every chunk up to the end chunk (IEND) lies in `bytes`. Bytes without the PNG signature
// pass: they are not for this rule to judge.
inline bool png_chunks_fit(std::string_view bytes) {
  if (!bytes.starts_with(kPngSignature)) return true;
  for (size_t at = kPngSignature.size(); at < bytes.size();) {
    const auto end = png_chunk_end(bytes, at);
    if (!end) return false;
    if (bytes.substr(at + 4, 4) == "IEND") return true;
    at = *end;
  }
  return true;
}

}  // namespace quorvel
