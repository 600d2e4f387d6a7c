/*
 * Passes a later launch through two threads: the posted handler picks paths or window on the main
 * thread, and the organising leaves it for a detached thread.
 */
#include "app/startup/second_launch.h"

#include <thread>

#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "app/services.h"
#include "app/startup/launch_args.h"
#include "app/startup/window_events.h"
#include "util/debug_text.h"

namespace quorvel {

void handle_second_launch(AppHandle& app, const std::vector<std::string>& args) {
  write_app_log("second launch handed over: " + quoted_list(args));
  if (auto paths = organize_paths_from_args(args)) {
    hand_over_paths(app, std::move(*paths));
  } else {
    show_main_window(app);
  }
}

void hand_over_paths(AppHandle& app, std::vector<std::string> paths) {
  // Nothing joins this thread, so app, captured by reference, must outlive it; the paths are moved
  // in because the parameter ends with the call.
  std::thread([&app, paths = std::move(paths)]() mutable {
    run_guarded("quorvel-handover", [&] { services().organize_handed_over_paths(app, std::move(paths)); });
  }).detach();
}

SecondLaunchHandler second_launch_handler(AppHandle& app) {
  return [&app](std::vector<std::string> args) {
    app.main_thread.post([&app, args = std::move(args)] { handle_second_launch(app, args); });
  };
}

}  // namespace quorvel
