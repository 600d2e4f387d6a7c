/*
 * Runs the login default against a fake autostart and a database, and checks both the switch and
 * the marker: untouched before onboarding, and afterwards changed only by the first call.
 */
#include "app/startup/start_at_login_default.h"

#include <gtest/gtest.h>

#include "app/db/markers.h"
#include "support/app_fixture.h"

namespace quorvel {
namespace {

std::optional<std::string> login_marker(testing::AppFixture& fixture) {
  // The guard is released on return, so the calls under test can take the lock again.
  DbGuard db = fixture.state.lock_db();
  return settings_value(*db, "login_item_default").value();
}

TEST(StartAtLoginDefault, NotBeforeOnboarding) {
  testing::AppFixture fixture;
  apply_start_at_login_default(fixture.app);
  EXPECT_FALSE(fixture.autostart.enabled);
  EXPECT_EQ(login_marker(fixture), std::nullopt);
}

TEST(StartAtLoginDefault, OnceAfterOnboardingAndTurningItOffIsRespected) {
  testing::AppFixture fixture;
  fixture.set_onboarded(true);
  apply_start_at_login_default(fixture.app);
  EXPECT_TRUE(fixture.autostart.enabled);
  EXPECT_EQ(login_marker(fixture), "1");
  // Stands for the user switching it off; the marker must keep the next call from enabling it.
  ASSERT_TRUE(fixture.autostart.disable());
  apply_start_at_login_default(fixture.app);
  EXPECT_FALSE(fixture.autostart.enabled);
  EXPECT_EQ(fixture.autostart.enable_calls, 1);
}

TEST(StartAtLoginDefault, AlreadyOnOrFailingStillMarksItDone) {
  testing::AppFixture on;
  on.set_onboarded(true);
  on.autostart.enabled = true;
  apply_start_at_login_default(on.app);
  EXPECT_EQ(on.autostart.enable_calls, 0);
  EXPECT_EQ(login_marker(on), "1");

  testing::AppFixture failing;
  failing.set_onboarded(true);
  failing.autostart.enable_error = "read-only file system";
  apply_start_at_login_default(failing.app);
  // The second call finds the marker left by the failed first one, so enable_calls stays at 1.
  apply_start_at_login_default(failing.app);
  EXPECT_EQ(failing.autostart.enable_calls, 1);
  EXPECT_EQ(login_marker(failing), "1");
}

}  // namespace
}  // namespace quorvel
