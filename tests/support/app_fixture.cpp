/*
 * Puts a test application together around fakes and takes it down again. One extra thread runs the
 * main-thread executor from construction until the destructor stops and joins it, so a test can
 * post work there and wait for it.
 */
#include "support/app_fixture.h"

#include <future>

#include "app/services.h"
#include "app/startup/app_config.h"

namespace quorvel::testing {

AppFixture::AppFixture(Notifier& notifier)
    : state(std::move(open_database(database.db_path())).value(), default_settings(database.home().home())),
      app{shell, autostart, launcher, clock,
          Trash::system(), UserAccount::system(), CloudPlaceholders::system(), DesktopSearch::system(),
          main_thread, blocking_pool, {"quorvel"}, "/usr/bin/quorvel",
          database.home().home(), database.home().data_dir(), &state, notifier},
      main_thread_runner_([this] {
        set_thread_name("fixture-main");
        main_thread.run();
      }) {
  for (const auto& window : build_app_config().windows) (void)shell.create_window(window);
  (void)shell.create_window(panel_window_config());
}

AppFixture::~AppFixture() {
  state.set_watcher(nullptr);  // its events read the clock, which goes first
  main_thread.stop();
  // A std::thread destroyed while still joinable would terminate the program.
  main_thread_runner_.join();
  blocking_pool.shutdown();
  set_services(Services{});
}

void AppFixture::set_onboarded(bool onboarded) {
  auto updated = state.update_settings([&](Settings& settings) { settings.onboarded = onboarded; });
  if (!updated) throw std::runtime_error(updated.error().message);
}

void AppFixture::drain_main_thread() {
  // Waiting keeps the promise, captured by reference, alive until the task has run. Called on the
  // main thread itself, this would wait forever.
  std::promise<void> reached;
  main_thread.post([&] { reached.set_value(); });
  reached.get_future().wait();
}

}  // namespace quorvel::testing
