// The organise run's first step: which items it handles. Folders found in a watched folder are
// items that move whole, except messy folders with generic names (and folders the user chose to
// sort), which are opened so their contents are sorted one by one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/known_folders/protection.h"

namespace quorvel {

struct WalkResult {
  std::vector<std::filesystem::path> items;             // in the order they are inspected
  std::vector<std::filesystem::path> expanded_folders;  // in the order they were opened
  std::map<std::filesystem::path, std::string> opened_from;  // item found inside -> that folder's name
};

// The entries of each folder, folder by folder; an unreadable folder adds nothing.
std::vector<std::filesystem::path> collect_folder_files(const std::vector<std::filesystem::path>& folders);

// Path -> "sort" or "keep" as the user chose; a database error ends the run.
Result<std::map<std::string, std::string>> load_folder_choices(const Database& db);

// Stores the user's choice for the folder path; a new choice keeps the first created_at.
Status store_folder_choice(const Database& db, const std::string& path, const std::string& choice, int64_t now);

// Removes every stored choice naming one of the folders, in whatever text it was stored (older
// versions kept the page's text as sent: a trailing separator, "." parts or "~" included).
Status remove_folder_choices(const Database& db, const std::vector<std::filesystem::path>& folders,
                             const std::filesystem::path& home);

WalkResult walk_items(const std::vector<std::filesystem::path>& start, const std::map<std::string, std::string>& choices,
                      const Settings& settings, const std::filesystem::path& home, const ProtectionMatcher& matcher);

}  // namespace quorvel
