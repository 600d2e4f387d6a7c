// Plain forward search of a byte string, used by inspection for the markers it looks for in a
// file's first bytes ("Screenshot", "pHYs") and by the readers that scan for box names. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel {

// Position of the first occurrence of `needle` in `haystack`; nothing when it does not occur.
// An empty needle is found at 0.
std::optional<size_t> find_bytes(std::string_view haystack, std::string_view needle);

}  // namespace quorvel
