#include "engine/walk/folder_choice_place.h"

#include <iterator>
#include <optional>

#include "engine/folders/project_markers.h"
#include "util/paths/home_folder_text.h"
#include "util/paths/real_path.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Where a path really leads: the whole path resolved when it exists, else its existing part
// resolved and the rest appended (so a missing folder behind a link is placed where the link leads).
struct Place {
  fs::path real;
  bool exists = false;
};

std::optional<Place> place_of(const fs::path& path) {
  if (auto real = real_path(path)) return Place{std::move(*real), true};
  std::error_code error;
  fs::path weak = fs::weakly_canonical(path, error);
  if (error) return std::nullopt;
  return Place{std::move(weak), false};
}

// A watched folder as the run lists it, its real path, and the place relative to that.
struct WatchedPlace {
  fs::path watched;
  fs::path real;
  fs::path relative;
};

// The first watched folder that really holds `place` below itself (the folder itself does not count).
std::optional<WatchedPlace> watched_holding(const fs::path& place, const std::vector<std::string>& watched,
                                            const fs::path& home) {
  for (const std::string& text : watched) {
    fs::path folder = normal_folder_path(text, home);
    auto real = folder.is_absolute() ? real_path(folder) : std::nullopt;
    if (!real) continue;
    fs::path relative = place.lexically_relative(*real);
    if (relative.empty() || relative == "." || *relative.begin() == "..") continue;
    return WatchedPlace{std::move(folder), std::move(*real), std::move(relative)};
  }
  return std::nullopt;
}

// Whether a folder between the watched folder and the chosen one is a code project. Neither end
// counts: a home kept in git must not refuse every choice, and a project itself may be kept whole
// or sorted.
bool below_code_project(const WatchedPlace& at) {
  fs::path folder = at.real;
  for (auto part = at.relative.begin(), last = std::prev(at.relative.end()); part != last; ++part) {
    folder /= *part;
    if (first_project_marker(folder)) return true;
  }
  return false;
}

}  // namespace

Result<fs::path> folder_choice_place(std::string_view text, const std::vector<std::string>& watched,
                                     const fs::path& home) {
  const auto place = place_of(normal_folder_path(text, home));
  const auto at = place ? watched_holding(place->real, watched, home) : std::nullopt;
  if (!at) return fail(std::string(kChoiceNotInWatchedFolder));
  if (!place->exists) return fail(std::string(kFolderMissing));
  std::error_code error;
  if (!fs::is_directory(place->real, error)) return fail(std::string(kChoiceNotAFolder));
  if (below_code_project(*at)) return fail(std::string(kChoiceInsideProject));
  return at->watched / at->relative;
}

}  // namespace quorvel
