// PNG row filtering for the optimiser: the five filter types and the strategies that pick one per
// row (always none, always sub, lowest entropy, fewest distinct byte pairs). Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel {

enum class FilterStrategy { none, sub, entropy, bigrams };

// The filtered image data (one filter-type byte before each row), ready for deflate.
std::vector<uint8_t> filter_rows(const std::vector<uint8_t>& rows, size_t row_bytes, size_t unit, FilterStrategy strategy);

}  // namespace quorvel
