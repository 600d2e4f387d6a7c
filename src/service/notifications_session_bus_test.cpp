// Notices over a real session bus with a fake notification server. These run only under
// dbus-run-session (CTest's service_session_bus test sets QUORVEL_PRIVATE_SESSION_BUS), never on
// a desktop's own bus, where taking the notification service's name would disturb the user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fmt/format.h>

#include <thread>

#include "app/app_state.h"
#include "app/events/events.h"
#include "lifeadmin/iso_date.h"
#include "platform/freedesktop_notifier.h"
#include "service/dates_pass.h"
#include "service/notices.h"
#include "service/notification_delegate.h"
#include "service/notification_permission.h"
#include "support/app_fixture.h"
#include "support/fake_notification_server.h"
#include "support/live_threads.h"
#include "support/recording_event_sink.h"
#include "support/scoped_time_zone.h"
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

// The dates pass waits for each reminder's answer with the database let go: what the user does
// meanwhile is answered at once, and a row dismissed, paid, dated anew or deleted while its
// reminder waited is not marked as reminded; the others are, each once answered.
TEST_F(SessionBusTest, RemindersWaitForTheServiceWithTheDatabaseFree) {
  const testing::ScopedTimeZone utc("UTC");
  fixture.clock.set(1'780'000'000);  // 2026-05-28
  const CalendarDate today = local_today(fixture.clock);
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.remindDates = true;
    s.notifyMoves = false;
  }));
  struct Case {
    const char* meanwhile;  // run on the row while its reminder waits for its answer
    const char* after;      // the row's marks after the pass ("T" for today); "gone" when deleted
  };
  const Case cases[] = {
      {"UPDATE deadlines SET dismissed = 1 WHERE id = ?1", ""},
      {"UPDATE deadlines SET dismissed = 1, paid_by = path || '.receipt', paid_at = 1 WHERE id = ?1", ""},
      {"UPDATE deadlines SET date = '2026-07-30' WHERE id = ?1", ""},
      {"DELETE FROM deadlines WHERE id = ?1", "gone"},
      {"SELECT ?1", "7@T,"},
  };
  std::vector<int64_t> ids;
  for (size_t n = 0; n < std::size(cases); ++n) {
    // Due 2 to 6 days ahead, one day apart, so that they are reminded in the table's order.
    const auto bill = fixture.database.home().write(fmt::format("Documents/Bills/bill-{}.txt", n), "Bill");
    const CalendarDate due = std::chrono::sys_days(today) + std::chrono::days(2 + n);
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', ?2, ?3, 1)",
                             bill.string(), format_iso_date(due), fmt::format("Bill-{}", n))
                    .ok());
    ids.push_back(fixture.database.db().last_insert_rowid());
  }

  FakeNotificationServer server({"actions"});
  server.hold_answers();
  ASSERT_TRUE(server.start());
  FreedesktopNotifier notifier("");
  AppHandle app = handle(notifier);
  RefreshOnChange refreshes;
  std::jthread pass([&] { run_dates_pass(app, fixture.clock, refreshes); });
  for (size_t n = 0; n < std::size(cases); ++n) {
    ASSERT_EQ(server.wait_for_notices(n + 1).size(), n + 1) << "reminder " << n << " never reached the service";
    {
      DbGuard db = fixture.state.lock_db();
      ASSERT_TRUE(db->execute(cases[n].meanwhile, ids[n]).ok());
    }
    // The reminder had not given up waiting when the database answered.
    for (const std::string& line : testing::test_log_lines_with("not shown")) {
      EXPECT_EQ(line.find("Bill-"), std::string::npos) << line;
    }
    ASSERT_TRUE(server.release_answers());
  }
  pass.join();
  for (size_t n = 0; n < std::size(cases); ++n) {
    const auto marks = fixture.database.texts("SELECT reminded FROM deadlines WHERE id = " + std::to_string(ids[n]));
    std::string after = cases[n].after;
    if (after.ends_with("@T,")) after.replace(after.size() - 2, 1, format_iso_date(today));
    EXPECT_EQ(marks, after == "gone" ? std::vector<std::string>{} : std::vector<std::string>{after}) << cases[n].meanwhile;
  }
}

}  // namespace
}  // namespace quorvel
