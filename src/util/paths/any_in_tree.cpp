/*
 * Stops the walk at the first match; a spent limit or a read error ends it with false, the same as
 * no match.
 */
#include "util/paths/any_in_tree.h"

namespace quorvel {

bool any_in_tree(const std::filesystem::path& folder, size_t limit, const EntryTest& wanted, const EntryTest& closed) {
  namespace fs = std::filesystem;
  std::error_code error;
  size_t seen = 0;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator() && seen < limit; it.increment(error), ++seen) {
    // Tested before `closed`, so a closed folder can itself be the match.
    if (wanted(*it)) return true;
    if (closed(*it)) it.disable_recursion_pending();
  }
  return false;
}

}  // namespace quorvel
