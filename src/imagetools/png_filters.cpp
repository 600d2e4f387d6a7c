/*
 * Turns raw PNG scanlines into filtered ones, with a filter-type byte before each row. The two
 * scoring strategies filter a row with types 0 to 4 into scratch buffers and keep the type with
 * the lowest score; the other two use a fixed type. Prediction reads the unfiltered rows, so a
 * row's result does not depend on the type chosen for the row above.
 */
#include "imagetools/png_filters.h"

#include <array>
#include <bitset>
#include <cmath>
#include <cstdlib>

namespace quorvel {
namespace {

uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  // Ties go to a, then b, then c, as in a PNG decoder; another order would decode to wrong pixels.
  // With a=50, b=60, c=52, p is 58 and the distances are 8, 2 and 6, so b wins.
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

// Filters `row` with `type` against `above` (zeros for the first row) into `out`.
void filter_row(const uint8_t* row, const uint8_t* above, size_t length, size_t unit, int type, uint8_t* out) {
  for (size_t i = 0; i < length; ++i) {
    const int a = i >= unit ? row[i - unit] : 0;
    const int b = above[i];
    const int c = i >= unit ? above[i - unit] : 0;
    int predicted = 0;
    switch (type) {
      case 1: predicted = a; break;
      case 2: predicted = b; break;
      case 3: predicted = (a + b) / 2; break;
      case 4: predicted = paeth(a, b, c); break;
    }
    // The difference wraps modulo 256 and the decoder's addition wraps back: 10 - 250 is stored as
    // 16, and 250 + 16 gives 10.
    out[i] = uint8_t(row[i] - predicted);
  }
}

double entropy_of(const uint8_t* bytes, size_t length, int type) {
  std::array<uint32_t, 256> counts{};
  // The type byte counts too, as it is stored with the row: seven zero bytes score 0 bits with
  // type 0 but about 4.35 with type 1.
  ++counts[type];
  for (size_t i = 0; i < length; ++i) ++counts[bytes[i]];
  double total = 0;
  const double n = double(length + 1);
  for (uint32_t count : counts)
    if (count) total -= count * std::log2(count / n);
  return total;
}

size_t distinct_bigrams(const uint8_t* bytes, size_t length) {
  // One per thread, because rows are scored inside parallel tasks; the bits outlive the call,
  // hence the reset.
  static thread_local std::bitset<65536> seen;
  seen.reset();
  size_t distinct = 0;
  for (size_t i = 1; i < length; ++i) {
    const size_t pair = size_t(bytes[i - 1]) << 8 | bytes[i];
    if (!seen[pair]) seen.set(pair), ++distinct;
  }
  return distinct;
}

}  // namespace

std::vector<uint8_t> filter_rows(const std::vector<uint8_t>& rows, size_t row_bytes, size_t unit, FilterStrategy strategy) {
  const size_t height = row_bytes ? rows.size() / row_bytes : 0;
  std::vector<uint8_t> out(height * (row_bytes + 1));
  const std::vector<uint8_t> zeros(row_bytes, 0);
  std::array<std::vector<uint8_t>, 5> trial;
  for (auto& t : trial) t.resize(row_bytes);
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = &rows[y * row_bytes];
    const uint8_t* above = y ? &rows[(y - 1) * row_bytes] : zeros.data();
    uint8_t* dest = &out[y * (row_bytes + 1)];
    int chosen = strategy == FilterStrategy::sub ? 1 : 0;
    if (strategy == FilterStrategy::entropy || strategy == FilterStrategy::bigrams) {
      double best = 1e300;
      for (int type = 0; type < 5; ++type) {
        filter_row(row, above, row_bytes, unit, type, trial[type].data());
        const double score = strategy == FilterStrategy::entropy ? entropy_of(trial[type].data(), row_bytes, type)
                                                                 : double(distinct_bigrams(trial[type].data(), row_bytes));
        if (score < best) best = score, chosen = type;
      }
    }
    dest[0] = uint8_t(chosen);
    filter_row(row, above, row_bytes, unit, chosen, dest + 1);
  }
  return out;
}

}  // namespace quorvel
