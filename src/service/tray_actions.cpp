#include "service/tray_actions.h"

#include <charconv>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/log/guarded_thread.h"
#include "app/startup/window_events.h"
#include "engine/ledger/history.h"
#include "engine/run/organize_run.h"
#include "engine/run/replan_after_undo_pass.h"
#include "engine/undo/undo_history.h"
#include "service/interface_events.h"
#include "service/notification_delegate.h"
#include "service/resume_organizing.h"
#include "service/tray_menu.h"

namespace quorvel {
namespace {

// The page reloads and the tray shows the new state; called with no lock held.
void announce_change(AppHandle& app) {
  (void)emit_event("quorvel://updated", nullptr);
  refresh_tray(app);
}

UndoSeams undo_seams(const AppHandle& app) { return UndoSeams{app.trash, app.clock, PlaceRoots{app.home}}; }

std::optional<HistoryAction> find_action(AppState& state, int64_t id) {
  DbGuard db = state.lock_db();
  auto found = get_action_with_created_dirs(*db, id);
  if (!found || !*found) return std::nullopt;
  return std::move((*found)->first);
}

// Just this move goes back; the file is not planned again.
void undo_one_move(AppHandle& app, int64_t id) {
  {
    DbGuard db = app.state->lock_db();
    (void)undo_history_action(*db, id, true, undo_seams(app));
  }
  announce_change(app);
}

// "reveal:N", "open:N" and "undo:N" act on the action with that id when it still exists.
void run_move_item(AppHandle& app, std::string_view kind, int64_t id) {
  const auto action = find_action(*app.state, id);
  if (!action) return;
  if (kind == "reveal") {
    (void)app.launcher.reveal_path(action->dst);
  } else if (kind == "open") {
    (void)app.launcher.open_path(action->dst);
  } else if (kind == "undo") {
    undo_one_move(app, id);
  }
}

// A failed store leaves the new value in memory; the background loop reads it on its next tick.
// Resuming may show reset settings instead (service/resume_organizing.h).
void toggle_pausing(AppHandle& app) {
  if (app.state->current_settings().paused) {
    (void)resume_unless_settings_reset(app);
  } else {
    (void)app.state->update_settings([](Settings& settings) { settings.paused = true; });
  }
  announce_change(app);
}

// The files put back are planned again under the same database hold and wait for review.
void undo_last_batch(AppHandle& app) {
  const Settings settings = app.state->current_settings();
  {
    DbGuard db = app.state->lock_db();
    auto session = last_undoable_session_id(*db);
    if (session && *session) {
      auto outcome = undo_history_session(*db, **session, undo_seams(app));
      if (outcome && !outcome->restored_paths.empty()) {
        replan_with_organize_pass(*db, settings, app.home, outcome->restored_paths, app.clock);
      }
    }
  }
  announce_change(app);
}

// Without a thread the click has no effect.
void start_tray_scan(AppHandle& app) {
  try {
    start_guarded_thread("quorvel-tray-scan", [&app] { run_tray_scan(app); });
  } catch (const std::system_error&) {
  }
}

void show_and_report(AppHandle& app, const std::string& kind) {
  show_main_window(app);
  (void)emit_report_event(app, ReportRequest{kind});
}

using FixedItem = std::pair<std::string_view, void (*)(AppHandle&)>;

const FixedItem kFixedItems[] = {
    {"open", show_main_window},
    {"pending", show_main_window},  // the page decides what to show
    {"history", [](AppHandle& app) { run_notice_action(app, NoticeAction::Navigate{"history"}); }},
    {"bills", [](AppHandle& app) { run_notice_action(app, NoticeAction::Navigate{"bills"}); }},
    {"report", [](AppHandle& app) { show_and_report(app, "problem"); }},
    {"feedback", [](AppHandle& app) { show_and_report(app, "feedback"); }},
    {"pause", toggle_pausing},
    {"scan", start_tray_scan},
    {"undo", undo_last_batch},
    {"quit", [](AppHandle& app) { app.shell.request_exit(0); }},
};

}  // namespace

std::optional<std::int64_t> parse_item_number(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void handle_tray_menu_event(AppHandle& app, const std::string& item_id) {
  const std::string_view id = item_id;
  constexpr std::string_view kDatePrefix = "date:";
  if (id.starts_with(kDatePrefix)) {
    if (const auto document = parse_item_number(id.substr(kDatePrefix.size()))) {
      run_notice_action(app, NoticeAction::ShowDate{*document});
      return;
    }
  }
  if (const size_t colon = id.find(':'); colon != std::string_view::npos) {
    if (const auto action = parse_item_number(id.substr(colon + 1))) run_move_item(app, id.substr(0, colon), *action);
    return;
  }
  for (const auto& [fixed, effect] : kFixedItems) {
    if (id == fixed) return effect(app);
  }
}

void run_tray_scan(AppHandle& app) {
  const Settings settings = app.state->current_settings();
  {
    OrganizeRunOptions options{app.clock};
    options.may_apply = settings.onboarded;
    DbGuard db = app.state->lock_db();
    (void)run_organize_pass(*db, settings, app.home, options);
  }
  announce_change(app);
}

}  // namespace quorvel
