/*
 * Builds the list of folders to offer by trying the desktop's standard folders in a fixed order
 * and keeping those that exist and aren't listed yet.
 */
#include "commands/suggested_folders.h"

#include <algorithm>

#include "util/paths/file_name_text.h"
#include "util/standard_folders.h"

namespace quorvel {
namespace {

// The first use of a path wins, flag included: if Documents is also the Desktop folder, it stays
// recommended.
void add_if_folder(std::vector<SuggestedFolder>& list, const std::filesystem::path& path, bool recommended) {
  std::error_code ignored;
  // With the error code, a path that can't be examined is left out instead of throwing.
  if (!std::filesystem::is_directory(path, ignored)) return;
  // A desktop may name one folder for two uses (downloads kept on the desktop).
  if (std::ranges::any_of(list, [&](const SuggestedFolder& listed) { return listed.path == path.string(); })) return;
  list.push_back({path.string(), file_name_text(path), recommended});
}

}  // namespace

std::vector<SuggestedFolder> suggested_folders(const std::optional<std::filesystem::path>& home,
                                               const std::filesystem::path& home_or_root) {
  const StandardFolders standard = read_standard_folders(home_or_root);
  std::vector<SuggestedFolder> list;
  if (home) {
    add_if_folder(list, standard[StandardFolder::Download], true);
    add_if_folder(list, standard[StandardFolder::Desktop], true);
    add_if_folder(list, standard[StandardFolder::Documents], false);
  }
  add_if_folder(list, standard.place("Pictures/Screenshots"), false);
  return list;
}

}  // namespace quorvel
