// The rows the user and the background batch keep about companies: forgetting one, its aliases,
// the discovered ones with their kind, and the names dismissed as not companies (table
// `company_dismissed`). A company's folder is recorded by upsert_company (company_folders.h). The
// caller holds the database lock; database errors come back unchanged.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/db/sqlite.h"
#include "companies/company_candidates.h"
#include "platform/result.h"

namespace quorvel {

// Deletes the row of exactly this name; none there changes nothing.
Status delete_company(const Database& db, std::string_view name);

// Stores the aliases, one per line, on the row of exactly this name.
Status store_company_aliases(const Database& db, std::string_view name, std::string_view aliases);

// Marks the row of this name as found by the background batch, with its kind word.
Status mark_company_discovered(const Database& db, std::string_view name, std::string_view kind_word);

// Name -> kind word of the rows the background batch found ("company" when no kind was stored).
Result<std::map<std::string, std::string>> load_discovered_company_kinds(const Database& db);

// The match key is not offered as a company again; dismissing twice changes nothing.
Status dismiss_company_key(const Database& db, std::string_view key);

// The keys of the names the user said are not companies.
Result<KeySet> load_dismissed_company_keys(const Database& db);

}  // namespace quorvel
