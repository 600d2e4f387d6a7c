/*
 * Chooses among the user's existing folders and tells whether a folder is already split by year.
 * pick_best_folder ranks candidates by filed files, library root and depth, while the has_year,
 * sibling and indexed queries look for a folder or its children in the entries they are given.
 */
#include "engine/plan/existing_folders.h"

#include <algorithm>
#include <tuple>

#include "engine/plan/plan_paths.h"

namespace quorvel {
namespace {

// Only the start counts: "2023" and "2023-12" pass, "Q1 2024" does not. The length test has to
// come first, as begin() + 4 would run past a shorter name.
bool named_like_year(const std::string& name) {
  return name.size() >= 4 && std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

bool strictly_inside_kept_folder(const std::filesystem::path& path, const std::vector<std::filesystem::path>& kept) {
  return std::any_of(kept.begin(), kept.end(),
                     [&](const auto& folder) { return path_is_within(path, folder) && !same_folder(path, folder); });
}

}  // namespace

size_t count_paths_inside(const std::vector<std::string>& paths, const std::filesystem::path& folder) {
  const std::string folder_text = folder.string();
  return static_cast<size_t>(
      std::count_if(paths.begin(), paths.end(), [&](const std::string& path) { return path_text_within(path, folder_text); }));
}

std::optional<FolderEntry> pick_best_folder(const std::vector<FolderEntry>& candidates,
                                            const std::vector<std::string>& filed_paths,
                                            const std::filesystem::path& library_root,
                                            const std::vector<std::filesystem::path>& folders_kept_whole) {
  std::optional<FolderEntry> best;
  std::tuple<size_t, bool, int> best_score;
  for (const auto& candidate : candidates) {
    if (strictly_inside_kept_folder(candidate.path, folders_kept_whole)) continue;
    // Compared from left to right, so one more filed file outweighs root and depth; depth is
    // negated to make the shallower folder score higher.
    const std::tuple<size_t, bool, int> score{count_paths_inside(filed_paths, candidate.path),
                                              path_is_within(candidate.path, library_root),
                                              -static_cast<int>(candidate.depth)};
    // The !best test lets the first candidate in, whose score of, say, (0, false, -3) would lose
    // to the initial (0, false, 0). On equal scores the later candidate wins.
    if (!best || score >= best_score) {
      best = candidate;
      best_score = score;
    }
  }
  return best;
}

bool has_year_subfolders(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder) {
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& entry) {
    return named_like_year(entry.name) && same_folder(entry.path.parent_path(), folder);
  });
}

bool sibling_has_year_subfolders(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder) {
  // True for Bills when Bills/Acme/2022 is indexed, even if Bills has no year folder itself.
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& child) {
    return same_folder(child.path.parent_path(), folder) && has_year_subfolders(entries, child.path);
  });
}

bool is_indexed_folder(const std::vector<FolderEntry>& entries, const std::filesystem::path& folder) {
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& entry) { return same_folder(entry.path, folder); });
}

}  // namespace quorvel
