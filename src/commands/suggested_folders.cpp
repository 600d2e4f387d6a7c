#include "commands/suggested_folders.h"

#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

void add_if_folder(std::vector<SuggestedFolder>& list, const std::filesystem::path& path, bool recommended) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) return;
  list.push_back({path.string(), file_name_text(path), recommended});
}

}  // namespace

std::vector<SuggestedFolder> suggested_folders(const std::optional<std::filesystem::path>& home,
                                               const std::filesystem::path& home_or_root) {
  std::vector<SuggestedFolder> list;
  if (home) {
    add_if_folder(list, *home / "Downloads", true);
    add_if_folder(list, *home / "Desktop", true);
    add_if_folder(list, *home / "Documents", false);
  }
  add_if_folder(list, home_or_root / "Pictures/Screenshots", false);
  return list;
}

}  // namespace quorvel
