// AppHandle: the application handle. Through it start-up, window events, commands and the
// services reach the shell, the platform services, the clock, the main thread and the blocking
// pool, this process's own arguments and folders, and, once set-up has built it, the AppState.
// run_app builds the one handle; set-up registers it for code that is not handed it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "platform/threads/blocking_pool.h"
#include "platform/threads/serial_executor.h"

namespace quorvel {

class AppState;

struct AppHandle {
  Shell& shell;
  Autostart& autostart;
  Launcher& launcher;
  const Clock& clock;  // what commands read now and today from
  SerialExecutor& main_thread;
  BlockingPool& blocking_pool;
  std::vector<std::string> args;  // this process's arguments, the program first
  std::filesystem::path executable;
  std::filesystem::path home;
  std::filesystem::path data_dir;
  AppState* state = nullptr;  // set by set-up
  Notifier& notifier = no_notifier();
};

// Registers the handle once; later calls keep the first.
void register_app_handle(AppHandle& app);
// The registered handle, or null before set-up registered it.
AppHandle* registered_app_handle();

}  // namespace quorvel
