// Company recognition after an organise batch: the first five institutions, companies and people
// that may be filed without asking get a folder of their own (by kind: a company under the
// company folders' root, the others under Documents), their files are gathered into it as far as
// the automatic threshold allows (the rest wait in Review), folders
// the gathering left empty are removed again, and the user is told of the folders that are left.
// Runs on the background loop's
// thread; recognise_companies expects the database lock held, announce_companies no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "entities/entity/entity_kind.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "service/company_folder_notice.h"

namespace quorvel {

struct RecognisedCompany {
  std::string name;
  std::filesystem::path folder;
  EntityKind kind = EntityKind::Company;
  uint64_t moved = 0;  // files gathered into the folder
  CompanyFolderState folder_state = CompanyFolderState::missing;
};

// Where a kind's folders go: the company folders' root for a company, else a folder of Documents.
std::filesystem::path institution_base_folder(EntityKind kind, const std::vector<FolderEntry>& folders,
                                              const std::filesystem::path& home);

// Records, files and gathers the recognised ones, in the order ranked. The first failure ends the
// recognition with its error; rows written before it stay.
Result<std::vector<RecognisedCompany>> recognise_companies(const Database& db, const Settings& settings,
                                                           const std::filesystem::path& home,
                                                           const std::vector<std::string>& own_keys,
                                                           const Clock& clock);

// The log line of each, the notice of its folder when the user wants move notices and the folder
// is there, and "quorvel://updated" once when there is any.
void announce_companies(AppHandle& app, const Settings& settings, const std::vector<RecognisedCompany>& companies);

}  // namespace quorvel
