// Where set-aside files go: the archive folder of the settings, one sub-folder per month.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/settings.h"

namespace quorvel {

// The `archiveDir` setting with "~" expanded.
std::filesystem::path archive_folder(const Settings& settings, const std::filesystem::path& home);

// The refusal's sentence when the stored field `key` is the archive folder and the place rule
// refuses it for keeping set-aside files (the watched folders read before it); none otherwise.
// Start-up then resets the field and tells the user (app/settings/stored_settings.h).
std::optional<std::string> stored_archive_refusal(std::string_view key, const Settings& settings,
                                                  const std::filesystem::path& home);

// The archive folder joined with the local month of `now` as "%Y-%m".
std::filesystem::path archive_month_folder(const Settings& settings, const std::filesystem::path& home, int64_t now);

}  // namespace quorvel
