// Services: what start-up, events and updates in the application core call in the modules above
// them (tray and panel, notices, watcher and background loop, updates and usage pings, settling
// interrupted moves, organising handed-over paths), as hooks that main.cpp fills in from those
// modules before start-up:
//
//   Services services;
//   services.send_notice = quorvel::send_notice;   // from src/service
//   quorvel::set_services(std::move(services));
//
// Every hook starts as a placeholder that does nothing visible, for tests that run the core alone.
// Set once before any thread starts; read from any thread afterwards.
#pragma once

#include <functional>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/app_handle.h"
#include "app/settings/settings.h"
#include "app/update_info.h"
#include "platform/result.h"
#include "platform/shell.h"

namespace quorvel {

// What clicking a notice does, one kind with its payload: show a file in the file manager, show
// the main window on a page ("home", "history", …), on a dated document or on a Preferences tab,
// turn pausing off, or offer an update.
struct NoticeAction {
  struct Reveal {
    std::string path;
  };
  struct Navigate {
    std::string page;
  };
  struct ShowDate {
    std::int64_t id;
  };
  struct Preferences {
    std::string tab;
  };
  struct Resume {};
  struct Update {
    UpdateInfo info;
  };
  using Kind = std::variant<Reveal, Navigate, ShowDate, Preferences, Resume, Update>;

  // Any one kind: send_notice(app, title, body, NoticeAction::Navigate{"home"}).
  template <typename OneKind>
    requires std::is_constructible_v<Kind, OneKind>
  NoticeAction(OneKind one) : kind(std::move(one)) {}

  Kind kind;
};

struct Services {
  // Tray and panel.
  std::function<Result<TrayMenu>(AppHandle&)> build_tray_menu = [](AppHandle&) -> Result<TrayMenu> {
    return TrayMenu{};
  };
  // Rebuilds the tray's menu, tooltip and title; errors are its own.
  std::function<void(AppHandle&)> refresh_tray = [](AppHandle&) {};
  std::function<void(AppHandle&, const std::string& item_id)> handle_tray_menu_event =
      [](AppHandle&, const std::string&) {};
  std::function<void(AppHandle&, const TrayIconEvent&)> handle_tray_icon_event = [](AppHandle&,
                                                                                    const TrayIconEvent&) {};
  // Window events of the panel (it hides when it loses focus).
  std::function<void(AppHandle&, WindowEvent)> handle_panel_focus = [](AppHandle&, WindowEvent) {};

  // Notices and notifications. send_notice returns at once; delivery is its own concern.
  std::function<void(AppHandle&, std::string title, std::string body, NoticeAction action)> send_notice =
      [](AppHandle&, std::string, std::string, NoticeAction) {};
  // Makes clicks on notices carry out their actions.
  std::function<void(AppHandle&)> install_notification_delegate = [](AppHandle&) {};
  // Asks for permission to show notices; the answer is logged.
  std::function<void(AppHandle&)> request_notification_permission = [](AppHandle&) {};

  // Watching folders. run_background_loop is the body of the background loop's thread.
  std::function<void(AppHandle&)> start_folder_watcher = [](AppHandle&) {};
  std::function<void(AppHandle&)> run_background_loop = [](AppHandle&) {};

  // Updates and the usage ping; both run on the blocking pool for the life of the process.
  std::function<void(AppHandle&)> run_update_task = [](AppHandle&) {};
  std::function<void(AppHandle&, std::vector<std::string> endpoints)> run_usage_ping_task =
      [](AppHandle&, std::vector<std::string>) {};

  // Judges a stored settings field beyond its type when start-up reads the record (where the
  // archive folder leads): the sentence of a refused value, which then takes its default, told.
  std::function<std::optional<std::string>(std::string_view key, const Settings& settings,
                                           const std::filesystem::path& home)>
      judge_stored_setting = [](std::string_view, const Settings&, const std::filesystem::path&) {
        return std::optional<std::string>();
      };

  // Settles what a crash left between a file operation and its record (runs once at start-up).
  std::function<void(AppHandle&)> settle_interrupted_operations = [](AppHandle&) {};

  // Organises exactly these paths and reports the outcome to the interface.
  std::function<void(AppHandle&, std::vector<std::string> paths)> organize_handed_over_paths =
      [](AppHandle&, std::vector<std::string>) {};
};

void set_services(Services services);
const Services& services();

}  // namespace quorvel
