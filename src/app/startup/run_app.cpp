#include "app/startup/run_app.h"

#include <pthread.h>

#include <cstdio>
#include <filesystem>

#include "app/app_state.h"
#include "app/db/database_damage.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "app/log/thread_name.h"
#include "app/now.h"
#include "app/startup/app_config.h"
#include "app/startup/failure_hook.h"
#include "app/startup/process_entry.h"
#include "app/startup/second_launch.h"
#include "app/startup/set_up.h"
#include "app/startup/shell_operations.h"
#include "app/startup/window_events.h"
#include "platform/bridge/bridge_server.h"
#include "platform/bridge/secret_text.h"
#include "platform/desktop/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/exit_signals.h"
#include "platform/freedesktop_notifier.h"
#include "platform/headless_shell.h"
#include "platform/trash.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

[[noreturn]] void stop_starting(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  exit_process(101);
}

// The configuration is built on a thread with an 8 MiB stack, as the shell expects of it.
AppConfig build_config_on_large_stack() {
  struct Job {
    AppConfig config;
    bool built = false;
  } job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 8 << 20);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        auto* job = static_cast<Job*>(argument);
        job->built = run_guarded("quorvel-config", [job] { job->config = build_app_config(); });
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) stop_starting("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.built) stop_starting("error while building the application's configuration");
  return job.config;
}

std::filesystem::path current_executable(const std::vector<std::string>& args) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && !args.empty()) path = std::filesystem::absolute(args.front(), error);
  return path;
}

// Set-up, with an exception that escapes it turned into its error.
Status guarded_set_up(AppHandle& app) {
  try {
    return set_up(app);
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("an unknown error");
  }
}

// Once the failure hook is installed it records the failure (log, crash record, standard error).
// On a desktop the user is told as well: nothing else there says why Quorvel did not open.
[[noreturn]] void stop_after_failed_set_up(const Error& error, Dialogs& dialogs) {
  const std::string message = "Failed to setup app: " + error.message;
  if (failure_hook_installed()) {
    record_thread_failure(message, "");
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  if (display_available()) (void)dialogs.show_error({"Quorvel couldn't start: " + error.message, "Quorvel"});
  exit_process(101);
}

// Real windows and a tray icon when GTK can open the display; otherwise the headless shell,
// which points a browser at the page where there is a display at all.
std::unique_ptr<Shell> make_shell(SerialExecutor& main_thread, Launcher& launcher, BridgeServer*& bridge,
                                  const std::filesystem::path& private_folder) {
  if (display_available() && desktop_shell_possible()) {
    return std::make_unique<DesktopShell>(
        main_thread, DesktopShellOptions{.new_launch_url = [&bridge](bool panel) { return bridge->new_launch_url(panel); },
                                         .launcher = &launcher,
                                         .log = [](const std::string& line) { write_app_log(line); }});
  }
  return std::make_unique<HeadlessShell>(
      main_thread, HeadlessShellOptions{.new_page_url = [&bridge] { return bridge->new_launch_url(); },
                                        .browser = display_available() ? &launcher : nullptr,
                                        .launch_page_folder = private_folder});
}

// The process ends without closing its connection: a database file replaced meanwhile is settled
// now, so the next start never reads the opened file's log as the new file's.
void settle_replaced_database(const AppHandle& app) {
  if (!app.state) return;
  const DbGuard db = app.state->lock_db();
  settle_if_replaced(db->handle());
}

}  // namespace

void run_app(std::vector<std::string> args, AppWiring wiring) {
  set_services(std::move(wiring.services));
  const std::filesystem::path home = home_dir_or_root();
  const std::filesystem::path data_dir = app_data_dir();
  const std::filesystem::path executable = current_executable(args);

  // The data folder holds the single-instance lock; the private folder the instance's socket and
  // the browser's launch page.
  if (auto created = create_app_data_dir(data_dir); !created) stop_starting("error while building Quorvel: " + created.error().message);
  auto private_folder = instance_folder(data_dir);
  if (!private_folder) stop_starting("error while building Quorvel: " + private_folder.error().message);

  SerialExecutor main_thread;
  BlockingPool blocking_pool({.on_thread_start = [] { set_thread_name("quorvel-worker"); }});
  Dispatcher dispatcher(main_thread, blocking_pool);
  LinuxLauncher launcher;
  BridgeServer* bridge_slot = nullptr;
  const std::unique_ptr<Shell> desktop_or_headless = make_shell(main_thread, launcher, bridge_slot, *private_folder);
  Shell& shell = *desktop_or_headless;
  ZenityDialogs dialogs;
  ShellOperations shell_operations(shell, dialogs, blocking_pool, home);
  BridgeServer bridge(dispatcher, generate_invoke_key(),
                      {.assets = wiring.assets,
                       .shell_operations = &shell_operations,
                       .on_thread_start = [] { set_thread_name("quorvel-http"); }});
  bridge_slot = &bridge;
  LinuxAutostart autostart(autostart_entry_path(home), executable);
  const SystemClock clock;
  use_process_clock(clock);
  const FreedesktopTrash trash(xdg_data_home(home) / "Trash", clock);
  FreedesktopNotifier notifier("com.quorvel.app");
  AppHandle app{shell, autostart, launcher, clock,
                trash, UserAccount::system(), CloudPlaceholders::system(), DesktopSearch::system(),
                main_thread, blocking_pool, args, executable, home, data_dir, nullptr, notifier};

  // One instance per data folder: a later launch hands its arguments over and ends here.
  UnixSocketInstance instance(*private_folder, data_dir);
  auto role = instance.claim(args, second_launch_handler(app));
  if (!role) stop_starting("Quorvel couldn't start, nor hand this launch over to a running Quorvel: " + role.error().message);
  if (*role == InstanceRole::HandedOver) exit_process(0);

  shell.on_window_event([&app](const std::string& label, WindowEvent event) { handle_window_event(app, label, event); });
  wiring.register_commands(dispatcher, app);
  const AppConfig config = build_config_on_large_stack();

  route_issue_events_to_interface();
  set_event_sink(std::shared_ptr<EventSink>(std::shared_ptr<void>(), &bridge.events()));
  if (!bridge.start()) stop_starting("error while building Quorvel: no loopback port for the interface");
  on_exit_signals([&shell] { quit_promptly(shell); });

  auto code = shell.run(config.windows, [&app] { return guarded_set_up(app); });
  if (!code) stop_after_failed_set_up(code.error(), dialogs);
  settle_replaced_database(app);
  finish_process_after_answers(bridge, *code);
}

}  // namespace quorvel
