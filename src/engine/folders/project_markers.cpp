/*
 * Tries the marker names in list order; a dangling link counts as present, and a failed lookup
 * counts as absent.
 */
#include "engine/folders/project_markers.h"

namespace quorvel {

std::optional<std::string_view> first_project_marker(const std::filesystem::path& folder) {
  for (const std::string_view marker : kFolderProjectMarkers) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / marker, error))) return marker;
  }
  return std::nullopt;
}

}  // namespace quorvel
