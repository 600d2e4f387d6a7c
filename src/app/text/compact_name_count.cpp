/*
 * Counts the places where neighbouring space-separated words, joined together, spell the key
 * exactly.
 */
#include "app/text/compact_name_count.h"

#include <string>
#include <vector>

namespace quorvel {

size_t count_compact_name_in_words(std::string_view words, std::string_view key) {
  if (key.size() < 3) return 0;
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string_view::npos) end = words.size();
    if (end > start) pieces.push_back(words.substr(start, end - start));
    start = end + 1;
  }
  size_t count = 0;
  // With key "teamsync" and words "team sync teamsync", piece 0 joins piece 1 for one match, piece
  // 1 fails at "sync", and piece 2 matches alone: 2.
  for (size_t first = 0; first < pieces.size(); ++first) {
    std::string joined;
    for (size_t i = first; i < pieces.size(); ++i) {
      joined += pieces[i];
      if (!key.starts_with(joined)) break;
      if (joined.size() == key.size()) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace quorvel
