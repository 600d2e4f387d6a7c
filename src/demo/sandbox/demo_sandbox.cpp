#include "demo/sandbox/demo_sandbox.h"

#include <mutex>

#include "app/db/database.h"
#include "app/file_texts.h"
#include "companies/company_folders.h"
#include "demo/samples/sample_files.h"
#include "engine/apply/apply_proposals.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/ledger/history.h"
#include "engine/run/organize_run.h"
#include "util/content_hash.h"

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

// What the runs on the old demo.db read, by the content of the sandbox files they read it from
// (where the last reset, tidy-up or undo left them). The samples are written anew with the same
// bytes, so a reset need not read them again: recognising the text of the scans and pictures is
// what took seconds. Never fails: without an old demo.db every sample is read.
KnownTexts texts_read_before(const DemoSandboxPaths& paths) {
  KnownTexts known;
  std::error_code error;
  if (!fs::is_regular_file(paths.database, error)) return known;
  auto db = open_database(paths.database);
  if (!db) return known;
  auto texts = load_file_texts(*db);
  if (!texts) return known;
  for (const auto& [path, text] : *texts) {
    if (!text || !path_is_within(path, paths.root)) continue;
    if (auto hash = blake3_file_hex(path)) known.emplace(std::move(*hash), *text);
  }
  return known;
}

// A full pass over the sandbox's watched folders with the sandbox as home; nothing is moved. Files
// whose bytes were read before take their text from `known`.
Status plan_sandbox(const Database& db, const Settings& settings, const fs::path& root, const Clock& clock,
                    const KnownTexts* known) {
  // No known-folder cache: the run walks the sandbox's folders afresh.
  OrganizeRunOptions options{clock, nullptr, std::nullopt, false, never_cloud_only};
  options.known_texts = known;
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
    auto applied = apply_proposals(db, settings, root, ids, {SessionKind::review, "Demo tidy-up", Approval::unattended}, clock);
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
  const KnownTexts known = texts_read_before(paths);
  if (auto filled = fill_sandbox(paths.root, clock); !filled) return filled.error();
  remove_database_files(paths.database);
  return with_demo_database(paths, [&](const Database& db) -> Status {
    if (auto company = upsert_company(db, "Zentrova", (paths.root / "Documents/Zentrova").string(), clock); !company) {
      return company;
    }
    return plan_sandbox(db, sandbox_settings(user_settings, paths.root), paths.root, clock, &known);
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
    return plan_sandbox(db, sandbox_settings(user_settings, paths.root), paths.root, seams.clock, nullptr);
  });
}

}  // namespace quorvel
