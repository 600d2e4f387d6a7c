// The notification commands through the bridge, over a scripted notifier.
#include <gtest/gtest.h>

#include <stdexcept>

#include "commands/command_groups.h"
#include "support/app_fixture.h"
#include "support/command_bridge.h"
#include "support/fake_notifier.h"

namespace quorvel {
namespace {

using testing::FakeNotifier;

// A notifier whose every question fails inside.
class ThrowingNotifier final : public Notifier {
 public:
  // This is the member that throws. permission_status would answer 2, which the table of cases
  // below pairs with "granted", so an "unavailable" answer has to come from the fault.
  bool available() override { throw std::runtime_error("the notification library broke"); }
  std::vector<std::string> capabilities() override { return {}; }
  void post(const std::string&, const std::string&, Posted) override {}
  void on_click(Clicked) override {}
  std::optional<int> permission_status(std::chrono::milliseconds) override { return 2; }
  PermissionAnswer request_permission(std::chrono::milliseconds) override { return {}; }
  void open_settings() override {}
};

class NotificationCommandsTest : public ::testing::Test {
 protected:
  // Builds a handle around the given notifier and borrows everything else from the fixture. The
  // registered bodies keep a reference to app, so app is declared before commands and outlives it
  // when the locals are destroyed in reverse order. The body is returned as raw JSON, which is why
  // the expected words carry quotes.
  std::string call(Notifier& notifier, std::string_view command) {
    AppHandle app{fixture.shell, fixture.autostart, fixture.launcher, fixture.clock,
                  fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                  fixture.main_thread, fixture.blocking_pool,
                  fixture.app.args, fixture.app.executable, fixture.app.home, fixture.app.data_dir, &fixture.state,
                  notifier};
    testing::CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
    // Registration comes before start(), so the commands are in place when the bridge begins to
    // answer.
    register_notification_commands(commands.dispatcher(), app);
    const auto reply = commands.start().invoke(command);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.body;
  }
  testing::AppFixture fixture;
};

TEST_F(NotificationCommandsTest, PermissionIsReadWithoutAsking) {
  FakeNotifier notifier;
  notifier.set_permission(0);
  EXPECT_EQ(call(notifier, "notification_permission"), "\"notAsked\"");
  // The scripted status is still 0 here; an unavailable notifier outweighs it.
  notifier.set_available(false);
  EXPECT_EQ(call(notifier, "notification_permission"), "\"unavailable\"");
  EXPECT_EQ(notifier.permission_requests(), 0);
}

TEST_F(NotificationCommandsTest, EnablingOpensTheSettingsOnlyWhenRefused) {
  // status is what the notifier reports before asking and status_after what it reports once asked;
  // requests and opened are the expected numbers of calls.
  struct Case {
    std::optional<int> status;
    std::optional<int> status_after;
    bool available;
    const char* answer;
    int requests;
    int opened;
  };
  // Already granted (2) asks nothing. Denied (1) is asked once more, stays denied and opens the
  // settings. Not asked (0) becomes granted after one request. The last row shows that without a
  // notifier even status 2 is neither asked about nor reported as granted.
  const Case cases[] = {
      {2, 2, true, "\"granted\"", 0, 0},
      {1, 1, true, "\"denied\"", 1, 1},
      {0, 2, true, "\"granted\"", 1, 0},
      {2, 2, false, "\"unavailable\"", 0, 0},
  };
  for (const auto& c : cases) {
    FakeNotifier notifier;
    notifier.set_available(c.available);
    // The first field of the scripted answer is true just when the status afterwards is 2, so
    // answer and status agree.
    notifier.set_permission(c.status, {c.status_after == 2, std::nullopt}, c.status_after);
    EXPECT_EQ(call(notifier, "enable_notifications"), c.answer);
    EXPECT_EQ(notifier.permission_requests(), c.requests) << c.answer;
    EXPECT_EQ(notifier.settings_opened(), c.opened) << c.answer;
  }
}

// The exception must not reach the page as an error: call() also checks for status 200, so both
// commands have to use their fallback.
TEST_F(NotificationCommandsTest, AFaultInsideAnswersUnavailable) {
  ThrowingNotifier notifier;
  EXPECT_EQ(call(notifier, "notification_permission"), "\"unavailable\"");
  EXPECT_EQ(call(notifier, "enable_notifications"), "\"unavailable\"");
}

}  // namespace
}  // namespace quorvel
