/*
 * Picks folders out of the caller's list of known entries, by exact name and by where they lie.
 * The workspace root is worked out first, and the searches for a child folder and for the design
 * destination build on it. Where several entries match, either the order of the names or the order
 * of the entries decides, so the nesting of the loops is part of the result.
 */
#include "engine/folders/workspace_folders.h"

#include <algorithm>

namespace quorvel {
namespace {

bool named_one_of(const FolderEntry& entry, const NameList& names) {
  return std::find(names.begin(), names.end(), entry.name) != names.end();
}

}  // namespace

std::filesystem::path workspace_root_folder(const std::vector<FolderEntry>& known, const std::filesystem::path& home) {
  static const NameList kRootNames = {"workspace", "projects", "developer", "code", "dev", "repos", "src"};
  // Names form the outer loop, so preference beats entry order: with "src" listed before "code",
  // both at depth 1, "code" is returned.
  for (std::string_view name : kRootNames) {
    for (const auto& entry : known) {
      if (entry.depth == 1 && entry.name == name) return entry.path;
    }
  }
  return home / "Projects";
}

std::optional<std::filesystem::path> find_workspace_child_named(const std::vector<FolderEntry>& known,
                                                                const std::filesystem::path& home,
                                                                const NameList& names) {
  const auto root = workspace_root_folder(known, home);
  for (std::string_view name : names) {
    // Passing one name at a time keeps the caller's preference; the whole list in one call would
    // return the first entry matching any of them.
    if (auto entry = find_named_child_entry(known, root, {name})) return entry->path;
  }
  return std::nullopt;
}

std::optional<FolderEntry> find_named_child_entry(const std::vector<FolderEntry>& entries,
                                                  const std::filesystem::path& parent, const NameList& names) {
  for (const auto& entry : entries) {
    // Paths compare component by component, so a parent written with a trailing slash matches
    // nothing.
    if (entry.path.parent_path() == parent && named_one_of(entry, names)) return entry;
  }
  return std::nullopt;
}

std::vector<FolderEntry> find_named_library_folders(const std::vector<FolderEntry>& entries, const NameList& names,
                                                    const StandardFolders& standard) {
  static constexpr std::string_view kLibraries[] = {"Documents", "Pictures", "Movies", "Videos", "Music"};
  std::vector<std::filesystem::path> libraries;
  for (std::string_view library : kLibraries) {
    // Both spellings may be the same folder; any_of still adds an entry at most once.
    libraries.push_back(standard.home() / library);
    libraries.push_back(standard.place(library));
  }
  std::vector<FolderEntry> found;
  for (const auto& entry : entries) {
    if (entry.in_project || !named_one_of(entry, names)) continue;
    const bool in_library = std::ranges::any_of(
        libraries, [&](const std::filesystem::path& library) { return path_is_within(entry.path, library); });
    if (in_library) found.push_back(entry);
  }
  return found;
}

std::filesystem::path design_folder_destination(const std::vector<FolderEntry>& known,
                                                const StandardFolders& standard) {
  if (auto child = find_named_child_entry(known, workspace_root_folder(known, standard.home()), {"designs", "design"})) {
    return child->path;
  }
  const auto library = find_named_library_folders(known, {"design", "designs"}, standard);
  if (!library.empty()) return library.front().path;
  return standard.place("Documents/Design");
}

}  // namespace quorvel
