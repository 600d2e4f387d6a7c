// Where set-aside files go: the archive folder of the settings, one sub-folder per month.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/settings/settings.h"

namespace quorvel {

// The `archiveDir` setting with "~" expanded.
std::filesystem::path archive_folder(const Settings& settings, const std::filesystem::path& home);

// The archive folder joined with the local month of `now` as "%Y-%m".
std::filesystem::path archive_month_folder(const Settings& settings, const std::filesystem::path& home, int64_t now);

}  // namespace quorvel
