/*
 * Tries the key at each word in turn, so overlapping runs count separately: "aaa aaa aaa" holds
 * "aaaaaa" twice.
 */
#include "util/text/compact_name_count.h"

#include <vector>

#include "util/text/glued_words.h"

namespace quorvel {

size_t count_compact_name_in_words(std::string_view words, std::string_view key) {
  if (key.size() < 3) return 0;
  const std::vector<std::string_view> pieces = split_words(words);
  size_t count = 0;
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (glued_run_spells(pieces, first, key)) ++count;
  }
  return count;
}

}  // namespace quorvel
