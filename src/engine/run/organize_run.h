// run_organize_pass: the one routine behind every organising action (background batches, full
// passes, "Tidy up now", re-planning, handed-over paths). It looks at a set of files once, records
// them in the index, writes a proposal per file that has somewhere to go, keeps the waiting list in
// step and carries out what is sure enough as one session. The caller holds the database lock and
// passes a copy of the settings. On the application's shared connection the run holds its turn
// (app/db/connection_lock.h) from start to end, so runs never overlap, and lets the connection go while it
// reads files, so everyone else is answered meanwhile. Items are inspected on several cores
// (inspection_pool.h) with the same outcome as one after another.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/inspect/inspect_file.h"
#include "engine/run/run_summary.h"
#include "platform/clock.h"

namespace quorvel {

// The run's environment, given by its caller; the run makes its own text-recognition budget.
struct OrganizeRunOptions {
  const Clock& clock;
  KnownFolderCache* known_folders = nullptr;  // none: the run walks the known folders itself
  std::optional<std::vector<std::filesystem::path>> paths{};  // none: a full pass over the watched folders
  bool may_apply = false;
  CloudOnlyCheck cloud_only = never_cloud_only;
  // Threads that inspect the items; none: inspection_workers of the cores this process may use.
  std::optional<unsigned> workers{};
  int64_t ocr_units = kOcrBudgetPerRun;  // the run's text-recognition budget
  std::optional<std::filesystem::path> ocr_tool{};  // none: the installed recognition tool
  const KnownTexts* known_texts = nullptr;          // texts read before; none: every file is read
};

Result<RunSummary> run_organize_pass(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                     const OrganizeRunOptions& options);

}  // namespace quorvel
