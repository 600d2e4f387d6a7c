/*
 * Brings the application up step by step on the main thread, each step building on the ones before
 * it. The log and crash paths are set early so that later failures can be recorded. The database
 * and settings then become the registered AppState, which app.state points to. The tray, the panel
 * and the background work follow, since the background work reads that state. A returned error
 * ends the sequence at that point, and what comes after it is not run.
 */
#include "app/startup/set_up.h"

#include "app/app_state.h"
#include "app/build_info.h"
#include "app/db/database.h"
#include "app/db/database_damage.h"
#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "app/log/guarded_thread.h"
#include "app/log/thread_name.h"
#include "app/services.h"
#include "app/settings/settings_labels.h"
#include "app/settings/stored_settings.h"
#include "app/startup/app_config.h"
#include "app/startup/earlier_use.h"
#include "app/startup/failure_hook.h"
#include "app/startup/launch_args.h"
#include "app/startup/second_launch.h"
#include "app/startup/start_at_login_default.h"
#include "app/startup/window_events.h"
#include "platform/file_manager_actions.h"
#include "util/debug_text.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

// Long-running work on the blocking pool, recorded like a thread failure if it throws.
void start_on_pool(AppHandle& app, std::function<void()> body) {
  app.blocking_pool.submit([body = std::move(body)] {
    try {
      body();
    } catch (...) {
      record_current_exception();
    }
  });
}

Status build_tray(AppHandle& app) {
  auto menu = services().build_tray_menu(app);
  if (!menu) return menu.error();
  TrayConfig tray;
  tray.id = "main";
  tray.tooltip = "Quorvel";
  tray.menu = std::move(menu).value();
  tray.menu_on_left_click = false;
  tray.icon_is_template = true;
  tray.on_menu_choice = [&app](const std::string& item) { services().handle_tray_menu_event(app, item); };
  tray.on_icon_event = [&app](const TrayIconEvent& event) { services().handle_tray_icon_event(app, event); };
  if (auto created = app.shell.create_tray(std::move(tray)); !created) return created.error();
  // Refreshed only once the tray exists; a failed creation has already returned.
  services().refresh_tray(app);
  return {};
}

Status create_panel_window(AppHandle& app) {
  if (auto created = app.shell.create_window(panel_window_config()); !created) return created.error();
  // The label test keeps other windows' events away from the panel's focus handling.
  app.shell.on_window_event([&app](const std::string& label, WindowEvent event) {
    if (label == "panel") services().handle_panel_focus(app, event);
  });
  return {};
}

// An emptied database where the folder shows earlier use is not a new install: starting as one
// would ask for onboarding again and forget every recorded move. A damaged one is not opened.
Result<Database> open_app_database(const std::filesystem::path& path, bool used_before) {
  std::error_code error;
  // A missing file is not a regular one, so it passes this test even after earlier use. If the
  // size cannot be read, file_size gives the largest value rather than 0, so the file is not taken
  // for empty.
  if (used_before && std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0) {
    return fail("Quorvel's database at " + path.string() +
                " is empty, though Quorvel was used before, so it has not started as a new install. The file is "
                "kept as it is.");
  }
  if (auto sound = check_database_pages(path); !sound) return sound.error();
  auto db = open_database(path);
  if (db) return db;
  // Without the path a user cannot tell which file to look at.
  return fail("the database " + quoted_text(path.string()) + " could not be opened: " + db.error().message);
}

// A database found damaged or replaced while running: the log and a notice say so (its statements already
// refuse, so no file is touched).
void tell_of_damage(AppHandle& app) {
  on_database_damage([&app](const std::string& title, const std::string& sentence) {
    write_app_log(sentence);
    services().send_notice(app, title, sentence, NoticeAction::Navigate{"home"});
  });
}

void install_notification_delegate(AppHandle& app) {
  // Off the main thread, or without an available notifier, the step is skipped and set-up carries
  // on.
  if (current_thread_name() == "main" && app.notifier.available()) {
    services().install_notification_delegate(app);
  }
}

// The tasks that capture app by reference may run on after set-up returns, so app must outlive
// them; the file manager task takes its own executable value instead.
void start_background_work(AppHandle& app) {
  const Settings settings = app.state->current_settings();
  if (settings.notifyMoves && settings.onboarded) {
    start_guarded_thread("quorvel-notify-permission", [&app] { services().request_notification_permission(app); });
  }
  services().start_folder_watcher(app);
  start_guarded_thread("quorvel-background", [&app] { services().run_background_loop(app); });
  start_on_pool(app, [&app] { services().run_update_task(app); });
  // With no endpoints the ping task is not started at all.
  if (auto endpoints = usage_ping_endpoints(); !endpoints.empty()) {
    start_on_pool(app, [&app, endpoints = std::move(endpoints)] { services().run_usage_ping_task(app, endpoints); });
  }
  if (app.state->current_settings().finderMenu) {
    start_guarded_thread("quorvel-file-manager-actions",
                 [executable = app.executable] { (void)install_file_manager_actions(executable, known_data_home); });
  }
}

}  // namespace

Status set_up(AppHandle& app) {
  if (auto created = create_app_data_dir(app.data_dir); !created) return created.error();
  // Read before the log path is set for this run: the "started" line written below could otherwise
  // make a first start look like earlier use.
  const bool used_before = log_shows_earlier_use(app.data_dir / "quorvel.log");
  set_log_path(app.data_dir / "quorvel.log");
  set_app_version(std::string(quorvel_version()));
  set_crash_path(app.data_dir / "last-crash.txt");
  install_failure_hook();
  register_app_handle(app);
  write_app_log("started " + quoted_list(app.args));

  const std::filesystem::path db_path = app.data_dir / "quorvel.db";
  auto db = open_app_database(db_path, used_before);
  if (!db) {
    write_app_log(db.error().message);
    return db.error();
  }
  // Filled while the settings load, but told to the user only near the end, when the state is
  // registered and the tray stands.
  std::vector<std::string> reset_keys;
  auto settings = load_settings(*db, app.home, &reset_keys, [&app](std::string_view key, const Settings& read) {
    return services().judge_stored_setting(key, read, app.home);
  });
  if (!settings) return settings.error();  // the connection closes with `db`
  tell_of_damage(app);
  // Both values are moved out here, so from now on the connection and the settings are reached
  // through app.state, a pointer to the registered AppState.
  register_app_state(std::make_unique<AppState>(std::move(db).value(), std::move(settings).value()));
  app.state = &app_state();
  services().settle_interrupted_operations(app);

  if (auto tray = build_tray(app); !tray) return tray;
  if (auto panel = create_panel_window(app); !panel) return panel;
  // Nothing keeps a process from being throttled here, so there is no activity to begin.
  apply_start_at_login_default(app);
  install_notification_delegate(app);
  start_background_work(app);
  if (!reset_keys.empty()) {
    services().send_notice(app, "Some settings were reset", reset_settings_sentence(reset_keys),
                           NoticeAction::Navigate{"home"});
  }

  // A first launch with paths takes the same route as a later one, on a thread of its own;
  // app.state is set by now.
  if (auto paths = organize_paths_from_args(app.args)) hand_over_paths(app, std::move(*paths));
  // The main window already exists when set-up runs, so a hidden start has to hide it.
  if (has_hidden_flag(app.args)) {
    (void)app.shell.hide_window("main");
    set_dock_visible(app, false);
  }
  return {};
}

}  // namespace quorvel
