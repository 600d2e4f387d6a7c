/*
 * Turns one typed sentence into an action and a worded reply. handle_ask_request() passes a
 * settings snapshot to answer(), which loads the folders and companies, classifies the sentence
 * against them and hands the intent to carry_out(), where one branch does the work. The steps
 * share a Request that refers to answer()'s locals and to the database it has locked. The running
 * settings are changed only after that lock is released, and the event follows last.
 */
#include "search/ask/ask_request.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/events/events.h"
#include "companies/company_folders.h"
#include "engine/archive_folder.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/ledger/history.h"
#include "engine/undo/undo_history.h"
#include "search/intent/rule_keeping.h"
#include "search/intent/rule_sentence.h"
#include "search/intent/typed_request.h"
#include "util/home_path.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHelp =
    "Try \u201cPut my invoices into the right folders\u201d, \u201cOrganize my Desktop\u201d, \u201cMake a folder "
    "for Zentrova\u201d or \u201cFind my MacBook invoice\u201d.";

// Zero takes the plural too: "0 files", "1 file", "2 files".
std::string_view plural(uint64_t n) { return n == 1 ? "" : "s"; }

// " Moved {n} file{s} into it."
std::string moved_sentence(uint64_t moved) { return fmt::format(" Moved {} file{} into it.", moved, plural(moved)); }

AskReply say(std::string message, std::optional<std::string> view = std::nullopt) {
  return {std::move(message), std::move(view), std::nullopt};
}

// Holds references only, so it must not outlive the answer() call whose locals it points to. A
// step that needs to change settings has to load its own copy, as set_paused() does.
struct Request {
  const Database& db;
  const Settings& settings;
  const fs::path& home;
  const std::vector<FolderEntry>& folders;
  const std::vector<CompanyContext>& companies;
  const OrganizeEnv& env;
};

Result<AskReply> make_folder(const Request& r, const AskIntent& intent) {
  const std::string& name = intent.text;
  auto summary = add_company_folder(r.db, r.settings, r.home, name, std::nullopt, r.env.clock);
  if (!summary.ok()) return summary.error();
  std::string message = fmt::format("Files about \u201c{}\u201d now go into its own folder.", name);
  if (summary->autoApplied > 0) {
    message += moved_sentence(summary->autoApplied);
  }
  message += couldnt_move_sentence(summary->moveFailures);
  // The reply opens the review view only when something is waiting there; otherwise it names no
  // view.
  return say(std::move(message), summary->review > 0 ? std::optional<std::string>("review") : std::nullopt);
}

// Keeps the rule and, when the request asked to place files, files now those it takes. A
// sentence whose keyword names no files is answered with how to write it; nothing is stored.
Result<AskReply> store_rule_sentence(const Request& r, const AskIntent& intent) {
  auto parsed = parse_rule_sentence(intent.text, r.folders, r.home);
  if (!parsed.ok()) return say(parsed.error().message);
  // The rule is stored before files are placed, because file_by_rule() works from the kept rule.
  // An error while filing is therefore returned with the rule already in place.
  auto kept = keep_rule(r.db, r.settings, intent.text, *parsed, r.home, r.env.clock.now_unix());
  if (!kept.ok()) return kept.error();
  std::string message = fmt::format("Got it \u2014 files mentioning \u201c{}\u201d go to {}.", kept->keyword, kept->dest);
  if (!intent.file_now) return say(std::move(message));
  auto filed = file_by_rule(r.db, r.settings, r.home, *kept, r.env);
  if (!filed.ok()) return filed.error();
  // Each addition starts with its own space, so the parts join without further care. With one file
  // moved the reply gains " Moved 1 file into it."
  if (filed->moved > 0) message += moved_sentence(filed->moved);
  if (filed->held_reason) message += " " + *filed->held_reason + ".";
  return say(message + couldnt_move_sentence(filed->failed));
}

Result<AskReply> undo_last(const Request& r) {
  auto session = last_undoable_session_id(r.db);
  if (!session.ok()) return session.error();
  // Having no session to undo is an ordinary reply, not an error, and leaves the view unset.
  if (!*session) return say("There's nothing to undo.");
  const UndoSeams seams{r.env.trash, r.env.clock, PlaceRoots{r.home, r.settings.watched}};
  auto undone = undo_history_session(r.db, **session, seams);
  if (!undone.ok()) return undone.error();
  return say(fmt::format("Put {} file{} back.", undone->restored, plural(undone->restored)), "history");
}

Result<AskReply> set_paused(const Request& r, bool paused) {
  // Loads the stored settings afresh and changes one flag, so nothing else from the request's
  // snapshot is written back. The running settings still hold the old flag here;
  // copy_stored_pause() brings them into line later.
  auto stored = load_settings(r.db, r.home);
  if (!stored.ok()) return stored.error();
  stored->paused = paused;
  if (Status saved = store_settings(r.db, *stored); !saved.ok()) return saved.error();
  return say(paused ? "Paused \u2014 nothing will move until you resume." : "Resumed.");
}

Result<AskReply> carry_out(const Request& r, const AskIntent& intent) {
  switch (intent.kind) {
    case AskKind::Find:
      // Nothing is searched here: the reply names the search view and carries the text as its
      // query.
      return AskReply{fmt::format("Searching for \u201c{}\u201d", intent.text), "search", intent.text};
    case AskKind::MakeFolder:
      return make_folder(r, intent);
    case AskKind::Rule:
      return store_rule_sentence(r, intent);
    case AskKind::Organize:
      return organize_on_request(r.db, r.settings, r.home, intent.organize, r.companies, r.env);
    case AskKind::Undo:
      return undo_last(r);
    case AskKind::SetPaused:
      return set_paused(r, intent.paused);
    case AskKind::Unclear:
      return say(intent.text);
    // Help leaves the switch for the shared return below it, which also covers a value outside the
    // listed kinds.
    case AskKind::Help:
      break;
  }
  return say(std::string(kHelp));
}

// Every folder a request may name: the known-folder index, the home's own folders ("~/scans")
// and the watched folders, wherever they are.
std::vector<FolderEntry> request_folders(const KnownFolderIndex& index, const Settings& settings, const fs::path& home) {
  std::vector<FolderEntry> folders = index.folders;
  const fs::path archive = archive_folder(settings, home);
  // Adds a folder unless it is the archive or its path is already listed. The index's entries are
  // in the list first, so they keep their own name and depth when the home scan or the watched
  // list meets the same path.
  const auto add = [&](const fs::path& path, unsigned depth) {
    if (path == archive || std::ranges::find(folders, path, &FolderEntry::path) != folders.end()) return;
    folders.push_back({path, lower_case(utf8::lossy(path.filename().native())), depth, false});
  };
  std::error_code error;
  // If the home cannot be opened, the error_code form yields an empty range, and the index and the
  // watched folders still count.
  for (const fs::directory_entry& entry : fs::directory_iterator(home, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code kind_error;
    if (!name.starts_with('.') && entry.is_directory(kind_error)) add(entry.path(), 1);
  }
  // Written in normal form because add() compares paths piece by piece: with the home /home/u,
  // "~/x/../Desktop" becomes /home/u/Desktop and matches the entry from the scan above.
  for (const std::string& watched : settings.watched) add(expand_home_path(watched, home).lexically_normal(), 1);
  return folders;
}

Result<AskReply> answer(AppState& state, const Settings& settings, std::string_view text, const fs::path& home,
                        const OrganizeEnv& env) {
  // Held until the reply is built, so the companies the sentence is classified against cannot
  // change through this lock before the step runs.
  DbGuard db = state.lock_db();
  const KnownFolderIndex index = load_known_folder_index(home, {archive_folder(settings, home)});
  auto companies = load_company_context(*db, index.work_folders);
  if (!companies.ok()) return companies.error();
  const std::vector<FolderEntry> folders = request_folders(index, settings, home);
  const AskIntent intent = classify_request(text, *companies, folders, home);
  // The braces fill Request in the order of its members. Everything they refer to lives until
  // carry_out() has returned.
  return carry_out({*db, settings, home, folders, *companies, env}, intent);
}

// A pause or resume stored by the request reaches the running settings.
Status copy_stored_pause(AppState& state, const fs::path& home) {
  // The lambda limits the guard to the loading, so the database lock is free again before
  // update_settings() is called.
  Result<Settings> stored = [&] {
    DbGuard db = state.lock_db();
    return load_settings(*db, home);
  }();
  if (!stored.ok()) return stored.error();
  // Copies the one flag only; other running settings keep their values even if the stored ones
  // differ.
  auto updated = state.update_settings([&](Settings& settings) { settings.paused = stored->paused; });
  if (!updated.ok()) return updated.error();
  return {};
}

}  // namespace

Result<AskReply> handle_ask_request(AppState& state, std::string_view text, const fs::path& home,
                                    const OrganizeEnv& env) {
  // A copy, so the whole request sees one set of settings even if the running ones change
  // meanwhile.
  const Settings settings = state.current_settings();
  auto reply = answer(state, settings, text, home, env);
  if (!reply.ok()) return reply;
  if (Status closed = copy_stored_pause(state, home); !closed.ok()) return closed.error();
  emit_updated_event();
  return reply;
}

}  // namespace quorvel
