/*
 * Filters the handed-over paths through the place rule, expands folders into their entries, runs
 * one organise pass on the result and reports it. Refusals are logged, and may raise a notice,
 * before the run starts. The run's outcome is carried out of the database lock's scope, because
 * the reporting step takes that lock again. The updated event follows success and failure alike.
 */
#include "service/hand_over.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/startup/window_events.h"
#include "engine/place/place_rule.h"
#include "engine/run/organize_run.h"
#include "service/notices.h"
#include "service/run_notices.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

constexpr const char* kCouldNotOrganize = "Couldn't organize those files";

// Takes the database lock itself, so the caller must have released its own guard first. Without a
// session id there are no moves to look up and the lock is not taken.
void report_outcome(AppHandle& app, const RunSummary& summary) {
  write_app_log(fmt::format("organize from menu: moved {}, review {}, left {}", summary.autoApplied, summary.review,
                            summary.untouched));
  if (summary.sessionId) {
    DbGuard db = app.state->lock_db();
    notify_session_moves(app, *db, *summary.sessionId);
  }
  notify_already_have_copies(app, summary.alreadyHave);
  emit_run_summary_event("quorvel://organized", summary);
}

// A handed-over item lies where the place rule lets files be organised from, or is left alone: the
// log says so, and so does a notice where the user wants to hear of moves.
std::vector<std::string> items_to_organize(AppHandle& app, const Settings& settings,
                                           const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  std::vector<std::string> refusals;
  for (const std::string& path : paths) {
    if (auto place = place_for(path, PlaceUse::organize, {app.home}); place) {
      kept.push_back(place->string());
    } else {
      write_app_log(fmt::format("organize from menu: left alone: {}", place.error().message));
      refusals.push_back(place.error().message);
    }
  }
  if (!refusals.empty() && settings.notifyMoves) {
    // However many items are refused, one notice goes out: the title gives the count and the body
    // only the first reason, while the log has a line for each.
    const std::string title = refusals.size() == 1 ? "Quorvel left an item alone"
                                                   : fmt::format("Quorvel left {} items alone", refusals.size());
    send_notice(app, title, refusals.front(), NoticeAction::Navigate{"home"});
  }
  return kept;
}

}  // namespace

std::vector<std::filesystem::path> hand_over_targets(const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> targets;
  for (const auto& text : paths) {
    const std::filesystem::path path(text);
    std::error_code error;
    // The error_code overload answers false instead of throwing for a missing path, which
    // therefore stays a target in its own right.
    if (std::filesystem::is_directory(path, error)) {
      auto entries = list_folder_entries(path);
      targets.insert(targets.end(), entries.begin(), entries.end());
    } else {
      targets.push_back(path);
    }
  }
  // Only the last name counts: a handed-over `.env` file is dropped, but `a.txt` found inside a
  // handed-over `.cfg` folder stays.
  std::erase_if(targets, [](const std::filesystem::path& p) { return p.filename().string().starts_with('.'); });
  return targets;
}

void organize_handed_over_paths(AppHandle& app, std::vector<std::string> paths) {
  AppState& state = *app.state;
  const Settings settings = state.current_settings();
  const auto targets = hand_over_targets(items_to_organize(app, settings, paths));
  // The first number includes refused items. One refused path, one file and one folder with five
  // visible entries log 3 items and 6 targets.
  write_app_log(fmt::format("organize from menu: {} item(s) → {} target(s)", paths.size(), targets.size()));
  // Declared outside the block because it is read after the lock is released.
  Result<RunSummary> outcome = fail("");
  {
    DbGuard db = state.lock_db();
    // No known-folder cache: the handed-over files meet the folders as they are now.
    OrganizeRunOptions options{app.clock};
    options.paths = targets;
    options.may_apply = settings.onboarded;
    outcome = run_organize_pass(*db, settings, app.home, options);
  }
  show_main_window(app);
  if (outcome) {
    report_outcome(app, *outcome);
  } else {
    write_app_log(fmt::format("issue: {}: {}", kCouldNotOrganize, outcome.error().message));
    (void)emit_issue_event(kCouldNotOrganize, outcome.error().message);
  }
  emit_updated_event();
}

}  // namespace quorvel
