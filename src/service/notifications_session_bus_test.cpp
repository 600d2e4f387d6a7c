// Notices over a real session bus with a fake notification server. These run only under
// dbus-run-session (CTest's service_session_bus test sets QUORVEL_PRIVATE_SESSION_BUS), never on
// a desktop's own bus, where taking the notification service's name would disturb the user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/events/events.h"
#include "platform/freedesktop_notifier.h"
#include "service/notices.h"
#include "service/notification_delegate.h"
#include "service/notification_permission.h"
#include "support/app_fixture.h"
#include "support/fake_notification_server.h"
#include "support/live_threads.h"
#include "support/recording_event_sink.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

using testing::FakeNotificationServer;
using testing::RecordingEventSink;
using namespace std::chrono_literals;

class SessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("QUORVEL_PRIVATE_SESSION_BUS")) GTEST_SKIP() << "runs only under dbus-run-session";
    testing::use_test_log();
  }
  ~SessionBusTest() override { set_event_sink(nullptr); }

  AppHandle handle(Notifier& notifier) {
    return AppHandle{fixture.shell,     fixture.autostart,      fixture.launcher, fixture.clock,
                     fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                     fixture.main_thread, fixture.blocking_pool, fixture.app.args, fixture.app.executable,
                     fixture.app.home,    fixture.app.data_dir,  &fixture.state,   notifier};
  }

  testing::AppFixture fixture;
};

TEST_F(SessionBusTest, NoticesArriveAndOnlyTheServersClickNavigates) {
  for (bool markup : {false, true}) {
    FakeNotificationServer server(markup ? std::vector<std::string>{"actions", "body-markup"}
                                         : std::vector<std::string>{"actions"});
    ASSERT_TRUE(server.start());
    FreedesktopNotifier notifier("");
    AppHandle app = handle(notifier);
    install_notification_delegate(app);
    auto sink = RecordingEventSink::install();

    post_notice(notifier, pending_notices(), "Moved <a> & b", "to Bills & <Tax>", NoticeAction::Navigate{"review"}, 5s);
    const auto notices = server.wait_for_notices(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].app_name, "Quorvel");
    EXPECT_EQ(notices[0].title, "Moved <a> & b");
    EXPECT_EQ(notices[0].body, markup ? "to Bills &amp; &lt;Tax&gt;" : "to Bills & <Tax>");
    EXPECT_EQ(notices[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(testing::test_log_lines_with("\u201cMoved <a> & b\u201d sent").size(), markup ? 2u : 1u);

    // The bus hands on both clicks in the order they were sent; each click's action runs on a
    // thread of its own ("quorvel-notice-click"): once they have ended, only the server's has acted.
    ASSERT_TRUE(FakeNotificationServer::invoke_from_elsewhere(notices[0].id, "default"));
    ASSERT_TRUE(server.invoke(notices[0].id, "default"));
    ASSERT_FALSE(sink->wait_for(1).empty()) << "the server's click did nothing within a minute";
    testing::wait_for_threads_to_end("quorvel-notice-", "a click was still being handled", false);
    const auto events = sink->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "quorvel://navigate");
    EXPECT_EQ(events[0].second, "review");
  }
}

TEST_F(SessionBusTest, WithoutAServerNothingIsShownAndPermissionIsUnavailable) {
  FreedesktopNotifier notifier("");
  post_notice(notifier, pending_notices(), "Nobody listens", "body", NoticeAction::Resume{}, 2s);
  EXPECT_EQ(testing::test_log_lines_with("notification \u201cNobody listens\u201d not shown: no notification service on "
                                         "the session bus")
                .size(),
            1u);
  EXPECT_EQ(notification_permission_status(notifier, {}), NotificationPermission::Unavailable);
}

}  // namespace
}  // namespace quorvel
