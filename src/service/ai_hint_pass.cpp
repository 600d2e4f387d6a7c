#include "service/ai_hint_pass.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "app/app_state.h"
#include "app/db/query.h"
#include "app/home_path.h"
#include "app/log/app_log.h"
#include "app/log/guarded_thread.h"
#include "app/paths/file_name_text.h"
#include "app/paths/folder_entries.h"
#include "app/services.h"
#include "app/text/unicode_text.h"
#include "app/utf8.h"
#include "engine/archive_folder.h"
#include "engine/history/history.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/run/organize_run.h"
#include "platform/threads/clear_on_exit.h"
#include "service/run_notices.h"
#include "search/ai/folder_candidates.h"
#include "search/ai/hint_answer.h"
#include "search/ai/hint_prompt.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxRowsPerPass = 15;
constexpr size_t kExcerptChars = 1'200;

// Pending organise proposals below the threshold first (best first), then the loose files of the
// watched folders that have no pending organise proposal at all.
Result<std::vector<fs::path>> hint_queue(const Database& db, const Settings& settings, const fs::path& home) {
  auto pending = list_pending_proposals(db, {ProposalKind::organize});
  if (!pending) return pending.error();
  std::vector<fs::path> queue;
  std::set<std::string> proposed;
  for (const Proposal& p : *pending) {
    proposed.insert(p.src);
    if (p.confidence < settings.autoThreshold) queue.emplace_back(p.src);
  }
  for (const auto& folder : settings.watched) {
    for (const fs::path& entry : list_folder_entries(expand_home_path(folder, home))) {
      struct stat info {};
      if (::stat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (proposed.contains(utf8::lossy(entry.native())) || file_name_text(entry).starts_with('.')) continue;
      queue.push_back(entry);
    }
  }
  return queue;
}

Result<std::vector<std::string>> candidate_folders(const Database& db, const Settings& settings, const fs::path& home) {
  const fs::path archive = archive_folder(settings, home);
  const KnownFolderIndex index = load_candidate_index(home, archive);
  auto companies = load_company_context(db, index.work_folders);
  if (!companies) return companies.error();
  return folder_candidates(index.folders, home, *companies, archive);
}

int64_t modified_seconds(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_mtim.tv_sec < 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec);
}

// The lower-case text after the last "." of the name; empty when the name's only dot leads it.
std::string type_of(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return lower_case(std::string_view(name).substr(dot + 1));
}

struct IndexedText {
  std::string category;
  std::string text;
};

Result<std::optional<IndexedText>> indexed_text(const Database& db, const std::string& path) {
  std::optional<IndexedText> found;
  auto done = db.for_each_row(
      "SELECT category, text FROM files WHERE path = ?1",
      [&](const Statement& row) {
        if (!found && !row.is_null(1)) found = IndexedText{row.text(0), row.text(1)};
      },
      path);
  if (!done) return done.error();
  return found;
}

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

Status store_hint(const Database& db, const std::string& path, int64_t modified, const std::optional<AcceptedHint>& hint,
                  int64_t now) {
  auto done = db.execute(
      "INSERT INTO ai_hints (path, modified, folder, what, high, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
      "ON CONFLICT(path) DO UPDATE SET modified = excluded.modified, folder = excluded.folder, what = excluded.what, "
      "high = excluded.high, at = excluded.at",
      path, modified, hint ? hint->folder : std::string(), hint ? hint->what : std::string(),
      int64_t{hint && hint->high ? 1 : 0}, now);
  if (!done) return done.error();
  return {};
}

}  // namespace

Result<std::vector<std::string>> collect_ai_hints(const Database& db, const Settings& settings, const fs::path& home,
                                                  ModelClient& model, const Clock& clock) {
  std::vector<std::string> hinted;
  if (!settings.useAi || !model.probe_ai_status().available) return hinted;
  auto queue = hint_queue(db, settings, home);
  if (!queue) return queue.error();
  auto candidates = candidate_folders(db, settings, home);
  if (!candidates) return candidates.error();

  size_t written = 0;
  for (const fs::path& file : *queue) {
    if (written >= kMaxRowsPerPass) break;
    const std::string path = utf8::lossy(file.native());
    const int64_t modified = modified_seconds(file);
    auto seen = query_optional_integer(db, "SELECT 1 FROM ai_hints WHERE path = ?1 AND modified = ?2", path, modified);
    if (!seen) return seen.error();
    if (*seen) continue;
    auto indexed = indexed_text(db, path);
    if (!indexed) return indexed.error();
    if (!*indexed || !has_enough_letters((*indexed)->text)) continue;

    const std::string name = file_name_text(file);
    const HintQuestion question{name, type_of(name), (*indexed)->category,
                                std::string(utf8::first_chars((*indexed)->text, kExcerptChars))};
    const auto hint = ask_model(question, *candidates, model);
    write_app_log("ai: " + name + " \u2192 " + hint_outcome_text(hint));
    if (auto stored = store_hint(db, path, modified, hint, clock.now_unix()); !stored) return stored.error();
    ++written;
    if (hint) hinted.push_back(path);
  }
  return hinted;
}

void run_ai_hint_pass(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running) {
  const ClearOnExit clear(running);
  AppState& state = *app.state;
  const Settings settings = state.current_settings();
  std::vector<std::string> hinted;
  {
    DbGuard db = state.lock_db();
    auto collected = collect_ai_hints(*db, settings, app.home, model, clock);
    if (collected) hinted = std::move(*collected);
  }
  if (hinted.empty()) return;

  OrganizeRunOptions options{clock};
  options.paths = std::vector<fs::path>(hinted.begin(), hinted.end());
  options.may_apply = settings.onboarded;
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
  services().refresh_tray(app);
}

bool start_ai_hint_pass_if_idle(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running) {
  if (running.exchange(true)) return false;
  start_guarded_thread("quorvel-ai-hints",
                       [&app, &model, &clock, &running] { run_ai_hint_pass(app, model, clock, running); });
  return true;
}

}  // namespace quorvel
