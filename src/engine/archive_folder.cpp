#include "engine/archive_folder.h"

#include "platform/clock.h"
#include "util/home_path.h"

namespace quorvel {

std::filesystem::path archive_folder(const Settings& settings, const std::filesystem::path& home) {
  return expand_home_path(settings.archiveDir, home);
}

std::filesystem::path archive_month_folder(const Settings& settings, const std::filesystem::path& home, int64_t now) {
  return archive_folder(settings, home) / format_local_time(now, "%Y-%m");
}

}  // namespace quorvel
