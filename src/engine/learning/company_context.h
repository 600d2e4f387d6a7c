// The companies, clients and people that files can be routed to: the rows of `companies` and the
// client/project folders found on disk, with their match keys and aliases, longest key first.
// Callers hold the database lock.
#pragma once

#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/known_folders/known_folder_index.h"

namespace quorvel {

struct CompanyContext {
  std::string name;  // display name, trimmed
  std::string key;   // compact_name_key of the name
  std::string path;  // its folder as stored (no "~" expansion)
  std::vector<std::string> aliases;  // match keys of its aliases
  bool listed = false;  // a row of `companies` (not a folder found on disk)
  bool person = false;  // its folder lies in a folder named "people"
  bool operator==(const CompanyContext&) const = default;
};

Result<std::vector<CompanyContext>> load_company_context(const Database& db,
                                                         const std::vector<WorkFolder>& work_folders);

}  // namespace quorvel
