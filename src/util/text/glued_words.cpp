/*
 * Cuts a text into views at blanks and matches a run of such views against a target in place,
 * without building the joined string.
 */
#include "util/text/glued_words.h"

#include <algorithm>

namespace quorvel {

std::vector<std::string_view> split_words(std::string_view words) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos <= words.size()) {
    // With no blank left this is words.size(), so pos ends one past it and the loop stops.
    const size_t blank = std::min(words.find(' ', pos), words.size());
    if (blank > pos) out.push_back(words.substr(pos, blank - pos));
    pos = blank + 1;
  }
  return out;
}

bool glued_run_spells(std::span<const std::string_view> words, size_t first, std::string_view target) {
  size_t length = 0;  // the run so far spells target[0, length)
  for (size_t i = first; i < words.size() && !target.empty(); ++i) {
    // substr stops at the target's end, so a word longer than what remains compares unequal.
    if (target.substr(length, words[i].size()) != words[i]) return false;
    length += words[i].size();
    if (length == target.size()) return true;
  }
  return false;
}

}  // namespace quorvel
