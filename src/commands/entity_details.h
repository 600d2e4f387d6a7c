// The page of one company or person: its folder's files by top-level subfolder, the latest files,
// the dated documents lying in it and its aliases. Body of `entity_details`, on a blocking worker:
// the settings lock for a copy, the database lock around each read, none during the folder walk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "lifeadmin/dated_document.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

struct EntityRecentFile {
  std::string name;
  std::string path;
  std::string group;  // the top-level subfolder holding it, or "Other files"
  uint64_t modified = 0;
  uint64_t size = 0;
};

using LabelCount = std::pair<std::string, uint64_t>;

struct EntityDetails {
  std::string name;
  std::string path;
  bool person = false;
  bool exists = false;
  uint64_t total = 0;
  uint64_t totalBytes = 0;
  std::vector<LabelCount> groups;         // most files first, then label
  std::vector<EntityRecentFile> recent;   // at most 30, newest first
  std::vector<DatedDocument> dates;
  std::vector<std::string> aliases;
};

// Every file below the folder (hidden entries skipped, links counted as files and never entered);
// no further subfolder is entered once 5,000 files were found. An unreadable folder adds nothing.
std::vector<EntityRecentFile> walk_entity_folder(const std::filesystem::path& folder);

// "Unknown name" when no company, person or work folder has the name's match key.
Result<EntityDetails> entity_details(AppState& state, const std::filesystem::path& home, const std::string& name,
                                     const Clock& clock);

// Ten keys; groups as [label, count] pairs; dates as dated documents.
nlohmann::ordered_json entity_details_to_json(const EntityDetails& details);

}  // namespace quorvel
