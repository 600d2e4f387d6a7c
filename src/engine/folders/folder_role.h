// What a folder that is not a code project is, by its name and contents: keys and credentials, a
// data export, a database backup, a design project, a brand kit, an icon set or a website.
// Pure functions of the file system and the known folder index; never fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/folders/folder_facts.h"
#include "engine/plan/asking_reason.h"
#include "engine/known_folders/known_folder_index.h"
#include "util/standard_folders.h"
#include "util/regex.h"

namespace quorvel {

struct FolderRole {
  std::string destination;
  std::string label;
  std::string reason;
  uint8_t confidence = 0;
  std::optional<AskingReason> asking{};  // the role always waits for the user
};

std::optional<FolderRole> detect_folder_role(const std::filesystem::path& folder, std::string_view name,
                                             const FolderFacts& facts, const StandardFolders& standard,
                                             const KnownFolderIndex& known);

// Sum of the facts' per-extension counts over the extensions.
uint64_t count_files_with_extensions(const FolderFacts& facts, std::initializer_list<std::string_view> extensions);

// Folder names of data exports ("instagram-export", "takeout", "data download").
const Regex& data_export_name_pattern();
// Meaningless folder names ("New Folder", "Screenshots 2023", "drive-download-…").
const Regex& generic_folder_name_pattern();

}  // namespace quorvel
