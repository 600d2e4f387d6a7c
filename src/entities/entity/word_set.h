// WordSet: a read-only set of words kept in one text buffer, one word a line, with an
// open-addressing index over it, so that the quarter of a million words of the ordinary-word list
// are indexed in one pass without an allocation per word. Immutable once built; safe to read
// from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class WordSet {
 public:
  WordSet() = default;
  // The lines of the text (split at line feeds), empty lines left out, each distinct line once.
  explicit WordSet(std::string lines);
  WordSet(std::initializer_list<std::string_view> words);

  bool contains(std::string_view word) const;
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Slot {
    uint32_t offset = 0;
    uint32_t length = 0;  // 0: the slot is free
  };

  std::string_view word_at(const Slot& slot) const { return std::string_view(text_).substr(slot.offset, slot.length); }
  // The slot holding the word, or the free slot where it would go.
  size_t find_slot(std::string_view word) const;

  std::string text_;
  std::vector<Slot> slots_;  // a power of two, at most half full
  size_t count_ = 0;
};

}  // namespace quorvel
