// The last resort for old Office files whose records cannot be read: runs of readable text found
// in the raw bytes, both as UTF-16 and as 8-bit text. Pure function; used by the old-Office reader.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Most bytes the scan looks at.
inline constexpr size_t kBinaryScanLimit = 8'388'608;

// Distinct word-like runs of `bytes` in the order they start, one a line, about 64 KiB at most.
std::string scan_binary_text(std::string_view bytes);

}  // namespace quorvel
