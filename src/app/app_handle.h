// AppHandle: the application handle. Through it start-up, window events, commands and the
// services reach the shell, the platform services (the clock, the Trash, the user account, cloud
// placeholders, the desktop's search), the main thread and the blocking pool, this process's own
// arguments and folders, and, once set-up has built it, the AppState. Code above the platform
// asks these services through the handle, never the system directly, so tests can hand in others.
// run_app builds the one handle; set-up registers it for code that is not handed it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "platform/desktop_search.h"
#include "platform/launcher.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "platform/threads/blocking_pool.h"
#include "platform/threads/serial_executor.h"
#include "platform/trash.h"
#include "platform/user_account.h"

namespace quorvel {

class AppState;

struct AppHandle {
  Shell& shell;
  Autostart& autostart;
  Launcher& launcher;
  const Clock& clock;  // what commands read now and today from
  const Trash& trash;  // the user's Trash: clean-ups move items into it, undo finds them there
  const UserAccount& account;  // the user, whose own name is never taken for a company
  const CloudPlaceholders& placeholders;  // files whose contents are never read
  const DesktopSearch& desktop_search;  // asked first when a dated document has moved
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
