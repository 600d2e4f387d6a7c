// The tax pack: the financial documents of one period in a zip archive, one folder per group,
// with an "Index.csv" of date, group, vendor and entry name, written to "Documents/Tax packs" in
// the home folder under a name never used before. Body of the interface command `make_tax_pack`;
// takes the database lock itself only while collecting, and runs on a blocking worker.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/result.h"
#include "lifeadmin/tax/tax_documents.h"
#include "platform/clock.h"

namespace quorvel {

struct TaxPackRequest {
  std::string from;   // 'YYYY-MM-DD'
  std::string to;     // 'YYYY-MM-DD', inclusive
  std::string label;  // the period's label, e.g. "FY 2025-26 (Apr 2025 – Mar 2026)"
  std::vector<std::string> exclude;  // paths the user left out
};

// The archive's path, or an error sentence. Nothing is written to the database, and a request that
// fails leaves no archive behind.
Result<std::string> build_tax_pack(AppState& state, const TaxPackRequest& request, const std::filesystem::path& home,
                                   const Clock& clock);

// Writes the documents into a new archive in the real "Tax packs" folder of the user's documents
// folder, named after the label; the archive's path, or an error sentence (also when that folder
// leads out of the home). The archive is written whole under a hidden name, recorded in the
// database while it is written, and takes its real name only then, so a pack cut short never looks
// like a finished one. Takes the database lock only to record.
Result<std::string> write_tax_pack(const std::vector<TaxDocument>& documents, const std::string& label,
                                   const std::filesystem::path& home, AppState& state);

// Removes what packs cut short by a crash left under their recorded hidden names, where the place
// rule still allows the folder they were written in; nothing else. Called at start, before any pack
// can be under way, with the database lock held.
void remove_unfinished_tax_packs(const Database& db, const std::filesystem::path& home);

// The entry names of the documents in order: group/name, a repeated name as "name (2).ext" ...
std::vector<std::string> tax_pack_entry_names(const std::vector<TaxDocument>& documents);

// The "Index.csv" text for the documents and their entry names.
std::string tax_pack_index(const std::vector<TaxDocument>& documents, const std::vector<std::string>& entry_names);

}  // namespace quorvel
