/*
 * Shares one AppState between threads to check that settings and the database connection do not
 * block each other. One test reads the settings while the connection is held; the other mixes
 * writers and readers, joins them, then compares the settings in memory with the stored ones.
 */
#include "app/app_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "app/db/markers.h"
#include "support/patience.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

AppState make_state(testing::TestDatabase& fixture) {
  auto db = open_database(fixture.db_path());
  return AppState(std::move(db).value(), default_settings(fixture.home().home()));
}

TEST(AppState, SettingsReadableWhileDatabaseIsHeld) {
  testing::TestDatabase fixture;
  AppState state = make_state(fixture);
  DbGuard held = state.lock_db();
  auto copy = std::async(std::launch::async, [&] { return state.current_settings(); });
  ASSERT_EQ(copy.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_FALSE(copy.get().onboarded);
}

TEST(AppState, SettingsWriterStoresAndConcurrentUsersDoNotDeadlock) {
  testing::TestDatabase fixture;
  AppState state = make_state(fixture);
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        if (t % 2 == 0) {
          auto updated = state.update_settings([](Settings& s) { s.staleDays += 1; });
          EXPECT_TRUE(updated.ok());
        } else {
          // The snapshot is taken before the connection, so this thread holds no connection while
          // it asks for settings.
          Settings snapshot = state.current_settings();
          DbGuard db = state.lock_db();
          EXPECT_TRUE(settings_value(*db, "settings").ok());
        }
      }
      ++done;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(done.load(), 4);
  // Threads 0 and 2 each add 1 fifty times to the default 21, giving 121; a lost update would
  // leave less.
  EXPECT_EQ(state.current_settings().staleDays, 21u + 100u);
  DbGuard db = state.lock_db();
  auto stored = load_settings(*db, fixture.home().home());
  EXPECT_EQ(stored->staleDays, 121u);
}

}  // namespace
}  // namespace quorvel
