// Company folders: where a company's, client's or person's folder goes, recording a company with
// its folder, finding the files that belong to it, and gathering them in one reviewed session.
// Called by the interface's company commands, typed requests and the background batch, on their
// own threads, with the caller holding the database lock (settings copy taken before it).
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/run/run_summary.h"
#include "platform/clock.h"

namespace quorvel {

// Gathering carries out only proposals this sure, whatever the automatic threshold says.
inline constexpr uint8_t kGatherConfidence = 75;

// Who gathers: the user (a command or a typed request), or the background batch by itself, which
// moves nothing the automatic threshold would not move either ("Review everything" moves nothing).
enum class GatherBy { user, itself };

// The shallowest "clients", "companies", "client" or "customers" folder of the index above depth 4
// and outside code projects (first in index order on equal depth); else home/Documents.
std::filesystem::path company_folders_root(const std::vector<FolderEntry>& folders, const std::filesystem::path& home);

// Records the company with its folder; an existing company takes the new folder and keeps its
// creation time. Fails with the database error's text.
Status upsert_company(const Database& db, std::string_view name, std::string_view folder, const Clock& clock);

// The destinations of the moves that stand (not undone, not to the Trash).
Result<std::set<std::string>> load_moved_destinations(const Database& db);

// The files of the company that the system moved (and that move stands), which name it in their
// file name or indexed text and are not inside its folder yet, in index order. Files it never
// moved stay where the user keeps them.
Result<std::vector<std::filesystem::path>> find_company_files(const Database& db, const CompanyContext& company,
                                                              const std::filesystem::path& home);

// The last step of gathering, after the files were planned: carries out the pending organise
// proposals of `files` (source paths) with confidence 75 or more (by itself: and at least the
// automatic threshold) as one "review" session with the label, except those of files the user put
// back by undo; sets `review` to the number left pending, `autoApplied` and `sessionId` from what
// was carried out, and adds each failed move to `moveFailures`. Fails with the text of a database
// error.
Status carry_out_gathered(const Database& db, const Settings& settings, const std::filesystem::path& home,
                          const std::set<std::string>& files, const std::string& label, GatherBy by,
                          RunSummary& summary, const Clock& clock);

// Plans the company's files and carries out, as one "review" session labelled
// "Gathered into “<name>”", the organise proposals sure enough (carry_out_gathered); `review`
// counts those left pending, `moveFailures` the moves that failed. Fails with "Unknown company"
// when no known company has the name's match key, or with the text of the error that stopped a
// step.
Result<RunSummary> gather_company_files(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                        std::string_view name, GatherBy by, const Clock& clock);

// Records the company (trimmed name) with the given folder, or one named after it under
// company_folders_root, then gathers its files as the user asked. The folder comes into being with the first move.
// Fails with "That name is too short to match safely" for a match key of 2 bytes or fewer. The
// given folder is a full path ("~" already expanded by the caller).
Result<RunSummary> add_company_folder(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                      std::string_view name, const std::optional<std::filesystem::path>& folder,
                                      const Clock& clock);

}  // namespace quorvel
