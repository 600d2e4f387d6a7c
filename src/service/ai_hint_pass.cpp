/*
 * Asks the local model where uncertain files belong, records each outcome and organises again the
 * files that got a folder. A pass first builds one queue and one list of candidate folders, then
 * takes the files one by one. For each it reads a snapshot under the database lock, asks the model
 * with the lock released, and locks again to compare the snapshot before storing. A flag shared
 * with the caller is set before the thread starts and cleared when its body ends, which keeps
 * passes from overlapping.
 */
#include "service/ai_hint_pass.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "ai/folder_candidates.h"
#include "ai/hint_answer.h"
#include "ai/hint_prompt.h"
#include "app/app_state.h"
#include "app/log/app_log.h"
#include "app/log/guarded_thread.h"
#include "engine/archive_folder.h"
#include "engine/index/file_index.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/ledger/history.h"
#include "engine/run/organize_run.h"
#include "engine/store/ai_hint_store.h"
#include "platform/threads/clear_on_exit.h"
#include "service/run_notices.h"
#include "service/tray_menu.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Counts rows written, not files looked at: files skipped, or changed while being asked about, do
// not use it up.
constexpr size_t kMaxRowsPerPass = 15;
constexpr size_t kExcerptChars = 1'200;

// Pending organise proposals below the threshold first (best first), then the loose files of the
// watched folders that have no pending organise proposal at all.
std::vector<fs::path> hint_queue(const std::vector<Proposal>& pending, const Settings& settings, const fs::path& home) {
  std::vector<fs::path> queue;
  std::set<std::string> proposed;
  for (const Proposal& p : pending) {
    // Noted for confident proposals too, so the folder scan below does not queue their files. With
    // a threshold of 75, a proposal at 74 is queued and one at 75 is left out of both parts.
    proposed.insert(p.src);
    if (p.confidence < settings.autoThreshold) queue.emplace_back(p.src);
  }
  for (const auto& folder : settings.watched) {
    for (const fs::path& entry : list_folder_entries(expand_home_path(folder, home))) {
      struct stat info {};
      // stat follows symbolic links, so a link to a regular file counts as a file, while a broken
      // link fails and is skipped.
      if (::stat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      // The set holds text, so the entry is converted before the lookup. Hidden names are left out
      // only here; a hidden file with an uncertain proposal is still queued above.
      if (proposed.contains(utf8::lossy(entry.native())) || file_name_text(entry).starts_with('.')) continue;
      queue.push_back(entry);
    }
  }
  return queue;
}

struct HintWork {
  std::vector<fs::path> queue;
  std::vector<std::string> candidates;
};

// The files to ask about and the folders to offer; the database lock is held only to read the
// pending proposals and the companies.
Result<HintWork> hint_work(AppState& state, const Settings& settings, const fs::path& home) {
  const fs::path archive = archive_folder(settings, home);
  const KnownFolderIndex index = load_candidate_index(home, archive);
  // The guard lives inside the lambda, so the lock is released before the folders are scanned
  // further down.
  auto pending = [&] {
    DbGuard db = state.lock_db();
    return list_pending_proposals(*db, {ProposalKind::organize});
  }();
  if (!pending) return pending.error();
  auto companies = [&] {
    DbGuard db = state.lock_db();
    return load_company_context(*db, index.work_folders);
  }();
  if (!companies) return companies.error();
  return HintWork{hint_queue(*pending, settings, home), folder_candidates(index.folders, home, *companies, archive)};
}

// Whole seconds, with 0 for a file that cannot be read or dates from before 1970. A file deleted
// during the exchange thus reads 0 and no longer matches its earlier time.
int64_t modified_seconds(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec);
}

// The lower-case text after the last "." of the name; empty when the name's only dot leads it.
std::string type_of(const std::string& name) {
  // "scan.tar.GZ" gives "gz"; a name ending in a dot gives an empty type.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return lower_case(std::string_view(name).substr(dot + 1));
}

// One file as it was when it was picked to be asked about.
struct HintSubject {
  fs::path file;
  std::string path;  // as text
  int64_t modified = 0;
  IndexedText indexed;
};

// The file when it is worth asking about: not recorded at this version, indexed with enough letters.
Result<std::optional<HintSubject>> hint_subject(const Database& db, const fs::path& file) {
  // The time is taken before the text is read, so a later change of either is measured against
  // this snapshot.
  HintSubject subject{file, utf8::lossy(file.native()), modified_seconds(file), {}};
  auto seen = ai_hint_recorded(db, subject.path, subject.modified);
  if (!seen) return seen.error();
  if (*seen) return std::optional<HintSubject>();
  auto indexed = indexed_text(db, subject.path);
  if (!indexed) return indexed.error();
  // No row is written for a file skipped here, so a later pass can still ask about it once enough
  // text is indexed.
  if (!*indexed || !has_enough_letters((*indexed)->text)) return std::optional<HintSubject>();
  subject.indexed = std::move(**indexed);
  return std::optional(std::move(subject));
}

// Whether the file and its indexed text are still those the model was asked about.
Result<bool> unchanged_since_asked(const Database& db, const HintSubject& subject) {
  auto indexed = indexed_text(db, subject.path);
  if (!indexed) return indexed.error();
  // An empty optional never equals a value, so a file that has left the index counts as changed.
  return *indexed == subject.indexed && modified_seconds(subject.file) == subject.modified;
}

// No folders to offer, no engine, a failed exchange, an unreadable answer and a refused one all
// give the same empty result. The caller records it like an answer, so that version of the file is
// not asked about again.
std::optional<AcceptedHint> ask_model(const HintQuestion& question, const std::vector<std::string>& candidates,
                                      ModelClient& model) {
  if (candidates.empty()) return std::nullopt;
  const auto engine = model.current_engine();
  if (!engine) return std::nullopt;
  const auto answer = chat_json(engine->address, engine->model, hint_prompt(question, candidates), hint_schema(candidates));
  if (!answer) return std::nullopt;
  const auto read = read_hint_answer(*answer);
  if (!read) return std::nullopt;
  return accept_hint(*read, candidates);
}

AiHintRecord hint_record(const HintSubject& subject, const std::optional<AcceptedHint>& hint) {
  if (!hint) return {subject.path, subject.modified, {}, {}, false};
  return {subject.path, subject.modified, hint->folder, hint->what, hint->high};
}

// Stores the answer unless the file or its text changed while the model was asked (it is then
// asked again by a later pass); answers whether a row was written.
Result<bool> store_if_unchanged(AppState& state, const HintSubject& subject, const std::optional<AcceptedHint>& hint,
                                int64_t now) {
  // One guard covers both the check and the write, so no other holder of the lock can change the
  // indexed text between them.
  DbGuard db = state.lock_db();
  auto unchanged = unchanged_since_asked(*db, subject);
  if (!unchanged) return unchanged.error();
  if (!*unchanged) return false;
  if (auto stored = store_ai_hint(*db, hint_record(subject, hint), now); !stored) return stored.error();
  return true;
}

}  // namespace

Result<std::vector<std::string>> collect_ai_hints(AppState& state, const Settings& settings, const fs::path& home,
                                                  ModelClient& model, const Clock& clock) {
  std::vector<std::string> hinted;
  // With useAi off the model is not even probed. Both cases answer an empty list, not an error.
  if (!settings.useAi || !model.probe_ai_status().available) return hinted;
  auto work = hint_work(state, settings, home);
  if (!work) return work.error();

  size_t written = 0;
  for (const fs::path& file : work->queue) {
    if (written >= kMaxRowsPerPass) break;
    // Locked anew for each file and released when the lambda returns, before the model is asked.
    auto subject = [&] {
      DbGuard db = state.lock_db();
      return hint_subject(*db, file);
    }();
    if (!subject) return subject.error();
    if (!*subject) continue;

    const std::string name = file_name_text(file);
    const HintSubject& asked = **subject;
    // Only the prompt gets the shortened text; the full text stays in the subject for the later
    // comparison. The cut counts characters, not bytes.
    const HintQuestion question{name, type_of(name), asked.indexed.category,
                                std::string(utf8::first_chars(asked.indexed.text, kExcerptChars))};
    const auto hint = ask_model(question, work->candidates, model);
    write_app_log("ai: " + name + " \u2192 " + hint_outcome_text(hint));
    auto stored = store_if_unchanged(state, asked, hint, clock.now_unix());
    if (!stored) return stored.error();
    if (!*stored) continue;
    // A stored row without a hint counts towards the limit too, but its file is not organised
    // again.
    ++written;
    if (hint) hinted.push_back(asked.path);
  }
  return hinted;
}

void run_ai_hint_pass(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running) {
  // Declared first and so destroyed last: the flag clears only after everything else here has
  // ended, early returns included.
  const ClearOnExit clear(running);
  AppState& state = *app.state;
  const Settings settings = state.current_settings();
  auto hinted = collect_ai_hints(state, settings, app.home, model, clock);
  if (!hinted || hinted->empty()) return;

  OrganizeRunOptions options{clock};
  options.paths = std::vector<fs::path>(hinted->begin(), hinted->end());
  options.may_apply = settings.onboarded;
  // Declared outside the block so that it outlives the lock; the initial error is overwritten by
  // the run's result.
  Result<RunSummary> summary = fail("not run");
  {
    DbGuard db = state.lock_db();
    summary = run_organize_pass(*db, settings, app.home, options);
  }
  if (!summary) return;
  if (settings.notifyMoves) {
    if (summary->sessionId) {
      DbGuard db = state.lock_db();
      notify_session_moves(app, *db, *summary->sessionId);
    }
    notify_already_have_copies(app, summary->alreadyHave);
  }
  emit_run_summary_event("quorvel://updated", *summary);
  refresh_tray(app);
}

bool start_ai_hint_pass_if_idle(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running) {
  // Sets the flag and reads its old value in one atomic step, so of two simultaneous callers only
  // one sees false and starts a thread.
  if (running.exchange(true)) return false;
  // The app handle is captured by reference as well, so it must also outlive the thread.
  start_guarded_thread("quorvel-ai-hints",
                       [&app, &model, &clock, &running] { run_ai_hint_pass(app, model, clock, running); });
  return true;
}

}  // namespace quorvel
