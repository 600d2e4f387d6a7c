/*
 * Looks for the item, rebuilds its old parent folder, moves it back and then clears the folders
 * its move had made. Each failure returns early, so the created folders are touched only after a
 * successful move.
 */
#include "engine/undo/restore_to_source.h"

#include "engine/fsops/created_folders.h"
#include "engine/fsops/safe_move.h"
#include "platform/os_error.h"
#include "util/utf8.h"

namespace quorvel {

namespace fs = std::filesystem;

Result<fs::path> restore_to_source(const fs::path& current, const fs::path& source,
                                   const std::vector<fs::path>& created_dirs) {
  std::error_code error;
  // Links are not followed: one whose target is gone still counts as present, and one to a folder
  // goes through move_file_to below.
  const fs::file_status status = fs::symlink_status(current, error);
  if (error || status.type() == fs::file_type::not_found) {
    return Error{std::string(kNothingToRestore), ErrorKind::gone};
  }
  const fs::path parent = source.parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, error);
    if (error) return wrap("Could not recreate " + utf8::lossy(parent.native()), os_error(error, Place::target));
  }
  auto restored = status.type() == fs::file_type::directory ? move_folder_to(current, source)
                                                             : move_file_to(current, source);
  if (!restored) return restored.error();
  remove_created_folders(created_dirs);
  return restored;
}

}  // namespace quorvel
