#include "app/settings/watched_folders.h"

#include <algorithm>

#include "util/paths/home_folder_text.h"
#include "util/paths/real_path.h"

namespace quorvel {

std::vector<std::string> absolute_watched_folders(const std::vector<std::string>& watched,
                                                  const std::filesystem::path& home) {
  std::vector<std::string> folders;
  std::vector<std::filesystem::path> places;
  const std::filesystem::path real_home = real_path_of(home);
  for (const std::string& text : watched) {
    std::filesystem::path folder = normal_folder_path(text, home);
    // A folder that cannot be resolved yet is told apart by its text alone.
    std::filesystem::path place = real_path_of(folder);
    if (place.empty()) place = folder;
    if (std::ranges::find(places, place) != places.end()) continue;
    // A folder in the home is kept in the home's own spelling (its real path), so that it compares
    // equal with the home and its standard folders however it was named.
    if (!real_home.empty() && is_inside_folder(place, real_home)) folder = place;
    places.push_back(std::move(place));
    folders.push_back(folder.string());
  }
  return folders;
}

}  // namespace quorvel
