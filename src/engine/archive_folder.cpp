/*
 * Turns the archive setting into a folder path, with a sub-folder per month, and judges a stored
 * value by the place rule.
 */
#include "engine/archive_folder.h"

#include "engine/place/place_rule.h"
#include "platform/clock.h"
#include "util/home_path.h"

namespace quorvel {

std::filesystem::path archive_folder(const Settings& settings, const std::filesystem::path& home) {
  return expand_home_path(settings.archiveDir, home);
}

std::optional<std::string> stored_archive_refusal(std::string_view key, const Settings& settings,
                                                  const std::filesystem::path& home) {
  if (key != "archiveDir") return std::nullopt;
  // Only the verdict is used; the accepted place is dropped, and archive_folder expands the
  // setting's text itself.
  auto place = place_for(settings.archiveDir, PlaceUse::archive, PlaceRoots{home, settings.watched});
  if (place) return std::nullopt;
  return place.error().message;
}

std::filesystem::path archive_month_folder(const Settings& settings, const std::filesystem::path& home, int64_t now) {
  // A now in local March 2031 gives the sub-folder 2031-03.
  return archive_folder(settings, home) / format_local_time(now, "%Y-%m");
}

}  // namespace quorvel
