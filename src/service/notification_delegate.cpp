/*
 * Turns a click on a notice into its action. The installed handler passes the server's id to a new
 * thread, where it is looked up as a request id and then as a kept action. ActionRunner carries
 * that action out, in most cases by showing the main window and then sending the page an event.
 */
#include "service/notification_delegate.h"

#include <thread>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "app/startup/window_events.h"
#include "app/update_info.h"
#include "service/interface_events.h"
#include "service/resume_organizing.h"
#include "service/tray_menu.h"

namespace quorvel {
namespace {

// Turns pausing off, unless reset settings are to be seen first (then Preferences shows them).
void resume_organising(AppHandle& app) {
  // The null check comes first because the handle may carry no state. When the resume is held back
  // for reset settings, nothing below runs.
  if (!app.state || !resume_unless_settings_reset(app)) return;
  write_app_log("resumed from a notification");
  refresh_tray(app);
  show_main_window(app);
  (void)emit_text_event(app, "quorvel://navigate", "home");
  (void)emit_event("quorvel://updated", nullptr);
}

// std::visit needs an overload for every alternative of the action, so a new kind of action does
// not compile until it is handled here.
struct ActionRunner {
  AppHandle& app;

  void operator()(const NoticeAction::Reveal& reveal) const { (void)app.launcher.reveal_path(reveal.path); }
  void operator()(const NoticeAction::Navigate& navigate) const {
    show_main_window(app);
    (void)emit_text_event(app, "quorvel://navigate", navigate.page);
  }
  void operator()(const NoticeAction::ShowDate& date) const {
    show_main_window(app);
    (void)emit_show_date_event(app, date.id);
  }
  void operator()(const NoticeAction::Preferences& preferences) const {
    show_main_window(app);
    (void)emit_text_event(app, "quorvel://preferences", preferences.tab);
  }
  void operator()(const NoticeAction::Resume&) const { resume_organising(app); }
  void operator()(const NoticeAction::Update& update) const {
    show_main_window(app);
    (void)emit_event("quorvel://update-show", write_update_info_json(update.info));
  }
};

}  // namespace

void run_notice_action(AppHandle& app, const NoticeAction& action) { std::visit(ActionRunner{app}, action.kind); }

void handle_notification_click(AppHandle& app, const PendingNotices& pending, std::uint32_t server_id) {
  const auto request_id = pending.request_of(server_id);
  // Logged before the action is looked up, so a click leaves a trace even when its notice is no
  // longer kept.
  write_app_log("notification clicked: " + (request_id ? *request_id : std::to_string(server_id)));
  if (!request_id) return;
  if (auto action = pending.find(*request_id)) run_notice_action(app, *action);
}

void install_notification_delegate(AppHandle& app) {
  // The handle is captured by reference and must outlive the notifier's callback and any click
  // thread; the id is copied, since the thread outlives the callback.
  app.notifier.on_click([&app](std::uint32_t server_id) {
    std::thread([&app, server_id] {
      run_guarded("quorvel-notice-click", [&] { handle_notification_click(app, pending_notices(), server_id); });
    }).detach();
  });
}

}  // namespace quorvel
