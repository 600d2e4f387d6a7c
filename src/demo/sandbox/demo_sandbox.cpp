#include "demo/sandbox/demo_sandbox.h"

#include <mutex>

#include "app/db/database.h"
#include "companies/company_folders.h"
#include "demo/samples/sample_files.h"
#include "engine/apply/apply_proposals.h"
#include "engine/history/history.h"
#include "engine/run/organize_run.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

constexpr int kApplyRounds = 3;
// The demo page says this sample project is left alone on purpose; the engine itself would offer
// to move it once it has been quiet for the user's folderQuietDays, so the demo protects it.
constexpr const char* kLeftAloneProject = "Desktop/My Project";
constexpr int64_t kSessionLimit = 1000;

// Two operations at once would delete files under each other's feet.
std::mutex& demo_lock() {
  static std::mutex lock;
  return lock;
}

// A link in the root's place goes (never what it points to), a dangling one too, so that a reset
// can always start over.
Status remove_sandbox(const fs::path& root) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(root, error))) return {};
  fs::remove_all(root, error);
  if (error) return fail(error.message());
  return {};
}

Status make_folders(const fs::path& root) {
  for (const char* rel : {"Work/Tamburn/Proposals", "Documents", "Pictures", "Movies"}) {
    std::error_code error;
    fs::create_directories(root / rel, error);
    if (error) return fail(error.message());
  }
  return {};
}

Status fill_sandbox(const fs::path& root, const Clock& clock) {
  if (auto removed = remove_sandbox(root); !removed) return removed;
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return fail(error.message());
  if (auto written = write_sample_set(root, clock); !written) return written;
  return make_folders(root);
}

void remove_database_files(const fs::path& db) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db.native() + suffix, ignored);
}

// A full pass over the sandbox's watched folders with the sandbox as home; nothing is moved.
Status plan_sandbox(const Database& db, const Settings& settings, const fs::path& root, const Clock& clock) {
  // No known-folder cache: the run walks the sandbox's folders afresh.
  const OrganizeRunOptions options{clock, nullptr, std::nullopt, false, never_cloud_only};
  auto run = run_organize_pass(db, settings, root, options);
  if (!run) return run.error();
  return {};
}

Status apply_pending(const Database& db, const Settings& settings, const fs::path& root, const Clock& clock) {
  for (int round = 0; round < kApplyRounds; ++round) {
    auto pending = list_pending_proposals(db, demo_proposal_kinds());
    if (!pending) return pending.error();
    if (pending->empty()) break;
    std::vector<std::string> ids;
    for (const Proposal& proposal : *pending) ids.push_back(proposal.id);
    auto applied = apply_proposals(db, settings, root, ids, SessionKind::review, "Demo tidy-up", clock);
    if (!applied) return applied.error();
  }
  return {};
}

Status undo_sessions(const Database& db, const UndoSeams& seams) {
  auto sessions = query_session_summaries(db, kSessionLimit);
  if (!sessions) return sessions.error();
  for (const SessionSummary& session : *sessions) {
    if (auto undone = undo_history_session(db, session.id, seams); !undone) return undone.error();
  }
  auto released = release_ignored_and_undone_proposals(db);
  if (!released) return released.error();
  return {};
}

// Opens demo.db, runs the step on it and answers the sandbox's state; the connection closes on
// every path.
template <typename Step>
Result<DemoState> with_demo_database(const DemoSandboxPaths& paths, Step step) {
  auto db = open_database(paths.database);
  if (!db) return db.error();
  if (auto done = step(*db); !done) return done.error();
  return read_demo_state(paths.root, *db);
}

}  // namespace

Settings sandbox_settings(Settings settings, const fs::path& root) {
  settings.watched = {(root / "Downloads").string(), (root / "Desktop").string()};
  settings.archiveDir = (root / "Documents/Quorvel Archive").string();
  settings.protectedPaths = {(root / kLeftAloneProject).string()};
  settings.stabilitySecs = 0;
  settings.paused = false;
  return settings;
}

Result<DemoState> reset_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const Clock& clock) {
  std::lock_guard lock(demo_lock());
  if (paths.root.filename() != "demo-sandbox") return fail("Refusing to reset a non-demo folder");
  if (auto filled = fill_sandbox(paths.root, clock); !filled) return filled.error();
  remove_database_files(paths.database);
  return with_demo_database(paths, [&](const Database& db) -> Status {
    if (auto company = upsert_company(db, "Zentrova", (paths.root / "Documents/Zentrova").string(), clock); !company) {
      return company;
    }
    return plan_sandbox(db, sandbox_settings(user_settings, paths.root), paths.root, clock);
  });
}

Result<DemoState> apply_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const Clock& clock) {
  std::lock_guard lock(demo_lock());
  return with_demo_database(paths, [&](const Database& db) {
    return apply_pending(db, sandbox_settings(user_settings, paths.root), paths.root, clock);
  });
}

Result<DemoState> undo_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const UndoSeams& seams) {
  std::lock_guard lock(demo_lock());
  return with_demo_database(paths, [&](const Database& db) -> Status {
    if (auto undone = undo_sessions(db, seams); !undone) return undone;
    return plan_sandbox(db, sandbox_settings(user_settings, paths.root), paths.root, seams.clock);
  });
}

}  // namespace quorvel
