// What the interface asks about the application itself: version, capabilities, the crash record,
// start at login, quitting, a test notification, stopping a disk-space scan and the image-tool
// request. Run on the main thread; none takes the database lock.
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "app/build_info.h"
#include "app/log/app_log.h"
#include "app/startup/process_entry.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/menu_images_slot.h"
#include "commands/take_crash.h"
#include "platform/file_manager_actions.h"
#include "service/notices.h"
#include "space/storage_scan_flags.h"
#include "understand/ocr/ocr_helper.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/standard_folders.h"

namespace quorvel {
namespace {

// A state question that fails counts as off.
bool autostart_enabled(Autostart& autostart) {
  auto enabled = autostart.is_enabled();
  return enabled && *enabled;
}

CommandResult set_autostart(Autostart& autostart, bool enabled) {
  if (auto switched = enabled ? autostart.enable() : autostart.disable(); !switched) return switched.error();
  return nlohmann::ordered_json(autostart_enabled(autostart));
}

// The page outlives the process (it stays open in the browser), so its call must get its answer
// before the process ends: the exit is requested a moment after the body has returned.
constexpr std::chrono::milliseconds kQuitAnswerTime{200};

CommandResult quit_app(Shell& shell) {
  std::thread([&shell] {
    run_guarded("quorvel-quit", [&shell] {
      std::this_thread::sleep_for(kQuitAnswerTime);
      quit_promptly(shell);
    });
  }).detach();
  return nullptr;
}

CommandResult send_test_notification(AppHandle& app) {
  const std::filesystem::path downloads = read_standard_folders(app.home)[StandardFolder::Download];
  send_notice(app, "Notifications are on",
              fmt::format("Quorvel will tell you where files go — click to see your {}", file_name_text(downloads)),
              NoticeAction::Reveal{downloads.string()});
  return nullptr;
}

CommandResult take_menu_images() {
  auto request = take_menu_images_request();
  if (!request) return nullptr;
  write_app_log(fmt::format("image tools opened from the menu: {} with {} image(s)", request->tool,
                            request->paths.size()));
  return nlohmann::ordered_json{{"tool", request->tool}, {"paths", request->paths}};
}

}  // namespace

void register_app_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("app_info", command_body([]() -> CommandResult {
                        return nlohmann::ordered_json{{"version", quorvel_version()},
                                                      {"statsEnabled", !usage_ping_endpoints().empty()}};
                      }));
  // The first call of the process installs the text-recognition tool.
  dispatcher.set_body("capabilities", command_body([]() -> CommandResult {
                        return nlohmann::ordered_json{{"ocr", ocr_helper_path().has_value()},
                                                      {"finderMenu", file_manager_actions_installed(known_data_home)}};
                      }));
  dispatcher.set_body("take_crash", command_body([]() -> CommandResult {
                        auto record = take_crash_record(crash_record_path());
                        if (!record) return nullptr;
                        return nlohmann::ordered_json(std::move(*record));
                      }));
  dispatcher.set_body("get_autostart",
                      command_body([&app]() -> CommandResult { return nlohmann::ordered_json(autostart_enabled(app.autostart)); }));
  dispatcher.set_body("set_autostart", command_body({"enabled"}, [&app](bool enabled) {
                        return set_autostart(app.autostart, enabled);
                      }));
  dispatcher.set_body("quit_app", command_body([&app] { return quit_app(app.shell); }));
  dispatcher.set_body("test_notification", command_body([&app] { return send_test_notification(app); }));
  // Only an atomic store: it never waits for the scan it stops.
  dispatcher.set_body("storage_cancel", command_body([]() -> CommandResult {
                        storage_scan_cancel().exchange(true);
                        return nullptr;
                      }));
  dispatcher.set_body("take_menu_images", command_body(take_menu_images));
}

}  // namespace quorvel
