/*
 * Draws words by inverting a running sum of 1/(rank + 1) weights.
 */
#include "support/zipf_text.h"

#include <algorithm>
#include <random>

namespace quorvel::testing {

std::vector<std::string> zipf_texts(size_t count, size_t bytes, uint64_t seed) {
  constexpr int kVocabulary = 20'000;
  std::vector<double> cumulative(kVocabulary);
  double total = 0;
  // The sums begin 1, 1.5, 1.83, so a draw of 1.2 picks rank 1.
  for (int rank = 0; rank < kVocabulary; ++rank) cumulative[rank] = total += 1.0 / (rank + 1);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> pick(0, total);
  std::vector<std::string> made(count);
  for (auto& text : made) {
    // Whole words are added, so a text can exceed `bytes` by up to seven.
    while (text.size() < bytes) {
      const auto rank = std::lower_bound(cumulative.begin(), cumulative.end(), pick(random)) - cumulative.begin();
      text += "w" + std::to_string(rank) + "x ";
    }
  }
  return made;
}

}  // namespace quorvel::testing
