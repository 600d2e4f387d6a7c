// The fixed lists of the disk-space scan and its finding rules, one entry a line: places never
// read, developer caches at fixed places, developer tools' cache folders, names the rules skip.
// Constant data; safe from any thread.
#pragma once

#include <span>
#include <string_view>

#include "space/storage_finding.h"

namespace quorvel {

// A place below home the scan never reads; places with an empty label are skipped silently.
struct ProtectedPlace {
  std::string_view path;
  std::string_view label;
};
std::span<const ProtectedPlace> protected_places();

// A developer cache at a fixed place below home.
struct DeveloperCachePlace {
  std::string_view path;
  std::string_view title;
  std::string_view detail;
};
std::span<const DeveloperCachePlace> developer_cache_places();

// A developer tool's folder among the application caches, by its exact name.
struct DeveloperCacheFolder {
  std::string_view name;
  std::string_view title;
  std::string_view detail;
  FindingSafety safety;
};
std::span<const DeveloperCacheFolder> developer_cache_folders();

// Lower-cased cache folder names that belong to the system and are never offered.
std::span<const std::string_view> system_cache_names();
// Names inside a cache folder that show it keeps the user's history or a login (an IDE's local
// history, an access token, a browser's cookies): such a folder is never offered.
std::span<const std::string_view> history_or_login_names();

// Names of the web-view cache folders inside an application's support folder.
std::span<const std::string_view> web_view_cache_names();

// Folder names that say nothing about the application (beside every name starting "Profile ").
std::span<const std::string_view> web_view_profile_names();

// Folders the idle-project check does not look into.
std::span<const std::string_view> idle_check_skipped_folders();

// friendly_app_name: first parts that start a reverse-domain name, and parts it leaves out.
std::span<const std::string_view> reverse_domain_prefixes();
std::span<const std::string_view> app_name_filler_parts();

}  // namespace quorvel
