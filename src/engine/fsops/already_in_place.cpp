/*
 * Compares real paths to recognise a move that would change nothing or would put a folder inside
 * itself.
 */
#include "engine/fsops/already_in_place.h"

#include "engine/fsops/safe_move.h"
#include "engine/fsops/source_identity.h"
#include "util/paths/home_folder_text.h"
#include "util/paths/real_path.h"

namespace quorvel {

bool is_already_in_place(const std::filesystem::path& item, const std::filesystem::path& folder,
                         const std::string& name) {
  if (item.filename().native() != name_on_disk(item, name)) return false;
  const auto here = real_parent_folder(item);
  const auto there = real_path(folder);
  // Both sides must resolve before they are dereferenced; otherwise the answer is false.
  return here && there && *here == *there;
}

bool goes_into_itself(const std::filesystem::path& item, const std::filesystem::path& folder) {
  const auto here = real_parent_folder(item);
  const std::filesystem::path there = real_path_of(folder);
  // Only the parent is resolved: a link /h/l to /h/a may move into /h/a/b.
  return here && !there.empty() && is_inside_folder(there, *here / item.filename());
}

}  // namespace quorvel
