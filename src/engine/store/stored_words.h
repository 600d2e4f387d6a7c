// The stored words of the engine's small vocabularies (statuses, kinds): an enumeration's value is
// its index in a table of words. Pure; safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel {

template <typename Enum, size_t N>
const char* word_of(const std::array<const char*, N>& words, Enum value) {
  return words[static_cast<size_t>(value)];
}

// The value whose word this is; none for any other text.
template <typename Enum, size_t N>
std::optional<Enum> value_of_word(const std::array<const char*, N>& words, std::string_view word) {
  for (size_t i = 0; i < N; ++i) {
    if (word == words[i]) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace quorvel
