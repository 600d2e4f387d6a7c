// Counting a compact name key in a text of words, where the key may be written as one word or
// split over adjacent words ("north star" and "northstar" both count for "northstar").
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// How many start positions in the words begin a run of adjacent words that, joined without
// spaces, equals the key. Keys shorter than 3 bytes count 0.
size_t count_compact_name_in_words(std::string_view words, std::string_view key);

}  // namespace quorvel
