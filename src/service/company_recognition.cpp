/*
 * Gives the best-ranked institutions folders of their own and tells the user about them.
 * Recognition runs in three passes over the same list: record each one and note what its folder
 * holds, gather the files, then remove what stayed empty. The notes lie in a vector parallel to
 * the companies, so both must grow together. The last pass settles each folder's state, which the
 * announcement needs to choose its notice.
 */
#include "service/company_recognition.h"

#include <fmt/format.h>

#include <set>

#include <nlohmann/json.hpp>

#include "app/events/events.h"
#include "app/log/app_log.h"
#include "companies/company_discovery.h"
#include "companies/company_folders.h"
#include "companies/company_store.h"
#include "engine/fsops/created_folders.h"
#include "engine/plan/plan_paths.h"
#include "service/notices.h"
#include "util/paths/folder_entries.h"
#include "util/paths/sanitize_file_name.h"
#include "util/standard_folders.h"

namespace quorvel {
namespace {

// Counts only the institutions filed; a candidate that may not be filed automatically is skipped
// without using a place.
constexpr size_t kMostPerBatch = 5;

// A company's folder and which of it (the folder, its direct subfolders) was there before gathering.
struct FolderBefore {
  bool existed = false;
  std::set<std::filesystem::path> subfolders;
};

// Looks one level deep only. It runs before and after gathering on the same folder path, so the
// paths of both listings can be compared directly.
std::vector<std::filesystem::path> direct_subfolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> subfolders;
  for (const auto& entry : list_folder_entries(folder)) {
    if (is_existing_folder(entry)) subfolders.push_back(entry);
  }
  return subfolders;
}

FolderBefore note_folder(const std::filesystem::path& folder) {
  FolderBefore before{is_existing_folder(folder), {}};
  // The returned vector lives until the loop ends, so its paths can be moved out instead of
  // copied.
  for (auto& subfolder : direct_subfolders(folder)) before.subfolders.insert(std::move(subfolder));
  return before;
}

// Removes what gathering made and left holding nothing but junk; the user's own folders stay,
// empty or not. Answers what is left of the folder.
CompanyFolderState remove_left_empty(const std::filesystem::path& folder, const FolderBefore& before) {
  // Subfolders go first: a new folder holding only an empty new subfolder counts as empty once
  // that subfolder is gone.
  for (const auto& subfolder : direct_subfolders(folder)) {
    if (!before.subfolders.contains(subfolder)) remove_folder_if_empty(subfolder);
  }
  if (before.existed) return CompanyFolderState::existing;
  remove_folder_if_empty(folder);
  // Looks at the disk again, since the removal leaves a folder that still holds files. Still there
  // means this recognition made it.
  return is_existing_folder(folder) ? CompanyFolderState::made : CompanyFolderState::missing;
}

// The name and folder are recorded before the discovery mark and the kind; when the first write
// fails the second is not tried.
Status file_company(const Database& db, const RecognisedCompany& company, const Clock& clock) {
  if (auto recorded = upsert_company(db, company.name, company.folder.string(), clock); !recorded) return recorded;
  return mark_company_discovered(db, company.name, entity_kind_word(company.kind));
}

}  // namespace

std::filesystem::path institution_base_folder(EntityKind kind, const std::vector<FolderEntry>& folders,
                                              const std::filesystem::path& home) {
  // Reads the standard folders only when a case calls it, so a company does without that read.
  const auto documents = [&](std::string_view below) { return read_standard_folders(home).place(below); };
  switch (kind) {
    case EntityKind::Company: return company_folders_root(folders, home);
    case EntityKind::School: return documents("Documents/Education");
    case EntityKind::Bank: return documents("Documents/Finance/Banks");
    case EntityKind::Hospital: return documents("Documents/Health");
    case EntityKind::Government: return documents("Documents/Government");
    case EntityKind::Organization: return documents("Documents/Organizations");
    case EntityKind::Person: return documents("Documents/People");
  }
  return company_folders_root(folders, home);
}

Result<std::vector<RecognisedCompany>> recognise_companies(const Database& db, const Settings& settings,
                                                           const std::filesystem::path& home,
                                                           const std::vector<std::string>& own_keys,
                                                           const Clock& clock) {
  auto discovery = rank_company_candidates(db, settings, home, own_keys);
  if (!discovery) return discovery.error();
  std::vector<RecognisedCompany> companies;
  std::vector<FolderBefore> before;
  for (const CompanyCandidate& candidate : discovery->candidates) {
    if (companies.size() == kMostPerBatch) break;
    if (!candidate.auto_file) continue;
    // Only the path gets the sanitised name; the record and the notice keep the name as it was
    // recognised.
    RecognisedCompany company{candidate.name,
                              institution_base_folder(candidate.kind, discovery->index.folders, home) /
                                  sanitize_file_name(candidate.name),
                              candidate.kind};
    // Gathering is called with the name alone, not the folder, so the folder is recorded
    // beforehand.
    if (auto filed = file_company(db, company, clock); !filed) return filed.error();
    // Must come before any gathering, or folders made by it would pass for the user's own and
    // never be removed. Pushed in the same round as the company, so that index i means the same
    // institution in both vectors.
    before.push_back(note_folder(company.folder));
    companies.push_back(std::move(company));
  }
  for (RecognisedCompany& company : companies) {
    auto gathered = gather_company_files(db, settings, home, company.name, GatherBy::itself, clock);
    if (!gathered) return gathered.error();
    // Counts only files really moved; those merely proposed leave it at 0.
    company.moved = gathered->autoApplied;
  }
  // Waits until the last gathering is done, so each folder is judged by its final content.
  for (size_t i = 0; i < companies.size(); ++i) {
    companies[i].folder_state = remove_left_empty(companies[i].folder, before[i]);
  }
  return companies;
}

void announce_companies(AppHandle& app, const Settings& settings, const std::vector<RecognisedCompany>& companies) {
  for (const RecognisedCompany& company : companies) {
    write_app_log(fmt::format("auto folder for {} ({}): moved {}", company.name, entity_kind_display_word(company.kind),
                              company.moved));
    // Skips only the notice: the log lines of the remaining institutions are still written.
    if (!settings.notifyMoves) continue;
    auto notice = company_folder_notice(company.name, company.kind, company.moved, company.folder, company.folder_state);
    if (notice) send_notice(app, std::move(notice->title), std::move(notice->body), std::move(notice->action));
  }
  // Sent even with move notices off, because the records have changed either way.
  if (!companies.empty()) (void)emit_event("quorvel://updated", nullptr);
}

}  // namespace quorvel
