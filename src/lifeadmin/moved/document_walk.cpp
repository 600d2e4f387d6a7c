/*
 * Walks folders with an explicit stack instead of recursion, handing files to a callback and
 * pushing the folders that pass the skip rules. One entry count runs across all roots, so a large
 * last root can use up the budget of the others.
 */
#include "lifeadmin/moved/document_walk.h"

#include <utility>

#include "lifeadmin/moved/moved_documents.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

// Roots have depth 0, so a folder eight levels down is still listed but its subfolders are not.
constexpr int kDeepestEnteredDepth = 8;

bool has_git_entry(const std::filesystem::path& folder) {
  struct stat info {};
  return ::stat((folder / ".git").c_str(), &info) == 0;
}

}  // namespace

void walk_document_folders(
    const std::vector<std::filesystem::path>& roots, size_t entry_limit,
    const std::function<void(const std::filesystem::path&, const std::string& name, const struct stat&)>& on_file) {
  std::vector<std::pair<std::filesystem::path, int>> stack;
  // The skip rules are not applied to the roots themselves.
  for (const auto& root : roots) stack.emplace_back(root, 0);
  size_t seen = 0;
  while (!stack.empty()) {
    const auto [folder, depth] = std::move(stack.back());
    stack.pop_back();
    for (const auto& entry : list_folder_entries(folder)) {
      if (++seen > entry_limit) return;
      struct stat info {};
      if (::lstat(entry.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
      const std::string name = file_name_text(entry);
      if (!S_ISDIR(info.st_mode)) {
        on_file(entry, name, info);
      } else if (depth < kDeepestEnteredDepth && !is_skipped_folder_name(name) && !has_git_entry(entry)) {
        stack.emplace_back(entry, depth + 1);
      }
    }
  }
}

}  // namespace quorvel
