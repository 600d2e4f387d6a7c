// AppFixture: an application handle over fakes (shell, autostart, launcher, clock), a temporary
// database with its AppState, and a main thread; for tests of start-up, window events and
// second launches. Notices go to the given notifier (none by default; it must outlive the
// fixture). The watcher stops and services are reset to their placeholders when the fixture ends.
// Its own threads are named ("fixture-main", "fixture-worker"), so that they are told apart from
// the short-lived threads the application starts (live_threads.h).
#pragma once

#include <thread>

#include "app/app_handle.h"
#include "app/app_state.h"
#include "app/log/thread_name.h"
#include "support/fake_clock.h"
#include "support/fake_platform.h"
#include "support/test_database.h"

namespace quorvel::testing {

class AppFixture {
 public:
  explicit AppFixture(Notifier& notifier = no_notifier());
  ~AppFixture();

  // Changes the stored and held settings.
  void set_onboarded(bool onboarded);
  // Runs everything posted to the main thread so far and waits for it.
  void drain_main_thread();

  TestDatabase database;
  AppState state;
  FakeShell shell;
  FakeAutostart autostart;
  FakeLauncher launcher;
  FakeClock clock;
  SerialExecutor main_thread;
  BlockingPool blocking_pool{{.on_thread_start = [] { set_thread_name("fixture-worker"); }}};
  AppHandle app;

 private:
  std::thread main_thread_runner_;
};

}  // namespace quorvel::testing
