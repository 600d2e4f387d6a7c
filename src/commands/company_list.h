// The People & companies list: every company, client, institution and person that has or is about
// to get a folder, with where it came from and whether it is one of the user's own businesses.
// Body of the `companies` command, on a blocking worker; it takes the settings lock for a copy and
// the database lock around each read, never while indexing folders or checking them on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/db/rows_stamp.h"
#include "engine/learning/company_context.h"
#include "platform/result.h"

namespace quorvel {

struct CompanyEntry {
  std::string name;
  std::string path;
  std::string source;  // "user", "auto:<kind>" or "folder"
  bool exists = false;
  bool person = false;
  bool business = false;
  std::optional<bool> businessSet;  // the user's own mark, none when unmarked
};

// The user's own businesses as the list last inferred them from every invoice and receipt, given
// again while no row was written through the connection and the companies are the same. The
// list's caller keeps one between calls; used under the database lock only.
class OwnKeysMemo {
 public:
  Result<std::set<std::string>> own_keys(const Database& db, const std::vector<CompanyContext>& contexts);

 private:
  std::optional<RowsStamp> stamp_;
  std::vector<CompanyContext> contexts_;
  std::set<std::string> keys_;
};

// Listed companies before folders found on disk, each part by full lower-cased name (bytes), stable.
Result<std::vector<CompanyEntry>> list_company_entries(AppState& state, const std::filesystem::path& home,
                                                       OwnKeysMemo& own);

// {name, path, source, exists, person, business, businessSet}, every key present.
nlohmann::ordered_json company_entry_to_json(const CompanyEntry& entry);

}  // namespace quorvel
