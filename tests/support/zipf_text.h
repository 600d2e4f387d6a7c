// Document-like texts for benchmarks: words ("w<rank>x") drawn from a 20,000-word vocabulary
// with the Zipf frequencies of natural language, so common words repeat and rare ones vary
// between texts. Deterministic for a seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

// `count` texts of about `bytes` bytes each.
std::vector<std::string> zipf_texts(size_t count, size_t bytes, uint64_t seed);

}  // namespace quorvel::testing
