/*
 * Builds the list of folders to walk in two stages. First every source adds its folders freely,
 * including duplicates, nested folders and folders that do not exist. Then the list is sorted,
 * stripped of duplicates and reduced to existing outermost folders, so that the walk does not
 * spend its entry limit on the same files twice.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/plan_paths.h"
#include "lifeadmin/moved/moved_documents.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 5> kHomeFolders = {"Documents", "Desktop", "Downloads", "Pictures",
                                                         "Library/Mobile Documents/com~apple~CloudDocs"};
// Written in lower case because names are lowered before the comparison; "OneDrive - Work" matches
// the first.
constexpr std::array<std::string_view, 4> kCloudDrivePrefixes = {"onedrive", "dropbox", "google drive",
                                                                 "icloud drive"};
constexpr int kAncestorsPerDocument = 2;

// A folder is not inside itself; without the second test each folder would count as nested in
// itself below and no root would remain.
bool strictly_inside(const fs::path& path, const fs::path& folder) {
  return path_is_within(path, folder) && !same_folder(path, folder);
}

bool is_cloud_drive_name(const std::string& name) {
  const std::string lower = lower_case(name);
  return std::any_of(kCloudDrivePrefixes.begin(), kCloudDrivePrefixes.end(),
                     [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

}  // namespace

std::vector<fs::path> moved_document_roots(const fs::path& home, const std::vector<std::string>& watched,
                                           const std::vector<MissingDocument>& candidates) {
  std::vector<fs::path> folders;
  for (std::string_view name : kHomeFolders) folders.push_back(home / name);
  const StandardFolders standard = read_standard_folders(home);
  for (StandardFolder folder : {StandardFolder::Documents, StandardFolder::Desktop, StandardFolder::Download,
                                StandardFolder::Pictures}) {
    folders.push_back(standard[folder]);
  }
  for (const fs::path& entry : list_folder_entries(home)) {
    if (is_cloud_drive_name(file_name_text(entry))) folders.push_back(entry);
  }
  for (const std::string& folder : watched) folders.emplace_back(folder);
  for (const MissingDocument& candidate : candidates) {
    int added = 0;
    // Climbs from the old parent folder and stops below home, so a path outside home adds nothing.
    // A folder that no longer exists still counts as one of the two.
    for (fs::path folder = fs::path(candidate.path).parent_path();
         added < kAncestorsPerDocument && strictly_inside(folder, home); folder = folder.parent_path()) {
      folders.push_back(folder);
      ++added;
    }
  }
  // Sorting brings equal paths together for unique and fixes the order of the roots.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<fs::path> roots;
  for (const fs::path& folder : folders) {
    const bool nested = std::any_of(folders.begin(), folders.end(),
                                    [&](const fs::path& other) { return strictly_inside(folder, other); });
    if (!nested && is_existing_folder(folder)) roots.push_back(folder);
  }
  return roots;
}

}  // namespace quorvel
