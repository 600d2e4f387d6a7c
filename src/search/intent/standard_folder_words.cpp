/*
 * Maps words found in a request to standard folder names, in a table built on the first call and
 * shared by reference.
 */
#include "search/intent/standard_folder_words.h"

namespace quorvel {

const std::vector<StandardFolderWord>& standard_folder_words() {
  static const std::vector<StandardFolderWord> table = {
      {"downloads", "Downloads"},
      {"desktop", "Desktop"},
      {"documents", "Documents"},
      {"pictures", "Pictures"},
      {"photos folder", "Pictures"},
      {"movies", "Videos"},
      {"videos", "Videos"},
      {"music", "Music"},
  };
  return table;
}

}  // namespace quorvel
