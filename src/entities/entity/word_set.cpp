/*
 * Builds a hash index over one text buffer: each slot stores where a word lies in the text, not
 * the word itself. Building and lookup both go through find_slot, which probes forward from the
 * hash until it meets the word or a free slot. A length of 0 marks a free slot, so empty words
 * can't be stored.
 */
#include "entities/entity/word_set.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace quorvel {

WordSet::WordSet(std::string lines) : text_(std::move(lines)) {
  const size_t line_count = static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1;
  // The power of two lets find_slot wrap with a mask, and the free half guarantees that its probe
  // ends. Five lines ask for 10 slots and get 16.
  slots_.resize(std::bit_ceil(line_count * 2));
  size_t start = 0;
  while (start < text_.size()) {
    size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    if (end > start) {
      const std::string_view word = std::string_view(text_).substr(start, end - start);
      Slot& slot = slots_[find_slot(word)];
      if (slot.length == 0) {
        slot = {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)};
        ++count_;
      }
    }
    start = end + 1;
  }
}

WordSet::WordSet(std::initializer_list<std::string_view> words) : WordSet([&] {
  std::string lines;
  for (std::string_view word : words) (lines += word) += '\n';
  return lines;
}()) {}

size_t WordSet::find_slot(std::string_view word) const {
  const size_t mask = slots_.size() - 1;
  size_t index = std::hash<std::string_view>{}(word) & mask;
  while (slots_[index].length != 0 && word_at(slots_[index]) != word) index = (index + 1) & mask;
  return index;
}

bool WordSet::contains(std::string_view word) const {
  // A default-built set has no slots, so find_slot would index into nothing.
  if (slots_.empty() || word.empty()) return false;
  return slots_[find_slot(word)].length != 0;
}

}  // namespace quorvel
