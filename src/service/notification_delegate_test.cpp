/*
 * Tests what clicks on notices do, using a fake notifier, a recording event sink and the
 * application fixture. Some tests run an action directly and compare the events, window, tray and
 * stored settings. Others install the delegate, post a notice and click it by its server id, so
 * the whole path through the pending store is covered. Clicks run on threads of their own, so
 * those tests wait for an event or a log line before checking.
 */
#include "service/notification_delegate.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/settings/settings.h"
#include "service/notices.h"
#include "support/app_fixture.h"
#include "support/fake_notifier.h"
#include "support/patience.h"
#include "support/recording_event_sink.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

using testing::FakeNotifier;
using testing::RecordingEventSink;
using testing::test_log_lines_with;
using Events = std::vector<RecordingEventSink::Event>;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class NotificationDelegateTest : public ::testing::Test {
 protected:
  NotificationDelegateTest() {
    testing::use_test_log();
    EXPECT_TRUE(fixture.shell.create_tray(TrayConfig{}));
    // Notes how many events had been sent when the tray menu was set, which lets a test check the
    // order of the two. The sink already exists here, since members are initialized before the
    // constructor's body.
    fixture.shell.on_tray_menu_set([this] {
      ++tray_refreshes;
      events_at_refresh = sink->events().size();
    });
  }
  // Detaches the sink so that events sent after this test do not reach it.
  ~NotificationDelegateTest() override { set_event_sink(nullptr); }

  void set_paused(bool paused) {
    (void)fixture.state.update_settings([&](Settings& settings) { settings.paused = paused; });
  }
  bool stored_paused() {
    // Reads the database and not the settings in memory, because one test needs the two to differ.
    DbGuard db = fixture.state.lock_db();
    return load_settings(*db, fixture.app.home)->paused;
  }
  // Posts through the fake and answers with the server's id.
  std::uint32_t post(NoticeAction action) {
    // Uses the shared store, since that is where the installed click handler looks.
    post_notice(notifier, pending_notices(), "A notice", "body", std::move(action), 1s);
    // The number of posts so far serves as the id, which relies on the fake numbering its notices
    // from 1.
    return static_cast<std::uint32_t>(notifier.posts().size());
  }

  testing::AppFixture fixture;
  FakeNotifier notifier;
  // Holds references into the fixture and to the notifier, so it must be declared after both.
  AppHandle app{fixture.shell, fixture.autostart, fixture.launcher, fixture.clock,
                fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                fixture.main_thread, fixture.blocking_pool,
                fixture.app.args, fixture.app.executable, fixture.app.home, fixture.app.data_dir, &fixture.state,
                notifier};
  std::shared_ptr<RecordingEventSink> sink = RecordingEventSink::install();
  int tray_refreshes = 0;
  size_t events_at_refresh = 0;
};

TEST_F(NotificationDelegateTest, EachActionSendsItsEventsInOrder) {
  // The absent value must reach the page as a JSON null, which the last check of this test looks
  // for.
  UpdateInfo update{"2.0.0", "1.0.0", std::nullopt, "2026-01-02"};
  struct Case {
    NoticeAction action;
    Events events;
  };
  const Case cases[] = {
      {NoticeAction::Navigate{"review"}, {{"quorvel://navigate", Json("review")}}},
      {NoticeAction::ShowDate{-42}, {{"quorvel://show-date", Json(-42)}}},
      {NoticeAction::Preferences{"general"}, {{"quorvel://preferences", Json("general")}}},
      {NoticeAction::Update{update}, {{"quorvel://update-show", write_update_info_json(update)}}},
  };
  for (const auto& c : cases) {
    const int shown_before = fixture.shell.times_shown("main");
    // The sink collects events across all cases, so only those after this point belong to the
    // current one.
    const size_t before = sink->events().size();
    run_notice_action(app, c.action);
    const Events all = sink->events();
    EXPECT_EQ(Events(all.begin() + before, all.end()), c.events) << c.events.front().first;
    EXPECT_EQ(fixture.shell.times_shown("main"), shown_before + 1);
  }
  // Indexes 1 and 3 are the ShowDate and Update events, so these checks depend on the order of the
  // cases.
  EXPECT_TRUE(sink->events()[1].second.is_number_integer());
  EXPECT_TRUE(sink->events()[3].second["notes"].is_null());
}

TEST_F(NotificationDelegateTest, RevealShowsTheFileAndNoWindow) {
  run_notice_action(app, NoticeAction::Reveal{"/home/someone/Downloads/a.pdf"});
  EXPECT_EQ(fixture.launcher.opened(), std::vector<std::string>{"reveal /home/someone/Downloads/a.pdf"});
  // Of all the actions tested here, this is the one that must leave the main window alone.
  EXPECT_EQ(fixture.shell.times_shown("main"), 0);
  EXPECT_TRUE(sink->events().empty());
}

TEST_F(NotificationDelegateTest, ResumeStoresPausedOffRefreshesTheTrayThenShowsHome) {
  set_paused(true);
  run_notice_action(app, NoticeAction::Resume{});
  EXPECT_FALSE(fixture.state.current_settings().paused);
  EXPECT_FALSE(stored_paused());
  EXPECT_EQ(test_log_lines_with("resumed from a notification").size(), 1u);
  // Exactly one refresh is needed for the next check to mean something, as events_at_refresh also
  // starts at 0.
  EXPECT_EQ(tray_refreshes, 1);
  // Zero events at the time of the refresh shows that the tray was updated before the page was
  // told.
  EXPECT_EQ(events_at_refresh, 0u);
  EXPECT_EQ(sink->events(), (Events{{"quorvel://navigate", Json("home")}, {"quorvel://updated", Json(nullptr)}}));
  EXPECT_EQ(fixture.shell.times_shown("main"), 1);
}

TEST_F(NotificationDelegateTest, ResumeGoesOnWhenTheSettingsCannotBeStored) {
  set_paused(true);
  {
    // The guard's scope ends before the action runs, because resuming takes the database lock
    // itself.
    DbGuard db = fixture.state.lock_db();
    // The trigger makes each update of the settings table fail, standing in for a full disk.
    ASSERT_TRUE(db->exec("CREATE TRIGGER no_settings BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  }
  run_notice_action(app, NoticeAction::Resume{});
  // The settings in memory change even though the write failed, while the stored copy stays
  // paused; the tray and page follow the one in memory.
  EXPECT_FALSE(fixture.state.current_settings().paused);
  EXPECT_TRUE(stored_paused());
  EXPECT_EQ(tray_refreshes, 1);
  EXPECT_EQ(sink->events(), (Events{{"quorvel://navigate", Json("home")}, {"quorvel://updated", Json(nullptr)}}));
}

TEST_F(NotificationDelegateTest, ClicksRunTheirNoticesActionEveryTimeAndUnknownOnesOnlyLog) {
  install_notification_delegate(app);
  const std::uint32_t first = post(NoticeAction::ShowDate{5});
  const std::uint32_t second = post(NoticeAction::ShowDate{6});  // same title, its own action
  notifier.click(first);
  // The second click on the same notice checks that an action stays kept after it has run.
  notifier.click(first);
  notifier.click(second);
  const Events events = sink->wait_for(3);
  ASSERT_EQ(events.size(), 3u);
  // The three clicks run on separate threads and may finish in any order, so the ids are compared
  // as a multiset, which still counts 5 twice.
  std::multiset<std::int64_t> shown;
  for (const auto& [name, payload] : events) shown.insert(payload.get<std::int64_t>());
  EXPECT_EQ(shown, (std::multiset<std::int64_t>{5, 5, 6}));

  // No notice was given this id, so the log shows the server's number and no action follows.
  notifier.click(999);
  // The click is logged once its notice is looked up, before any action would run.
  EXPECT_TRUE(testing::wait_until([] { return !test_log_lines_with("notification clicked: 999").empty(); }))
      << "the click was not handled within a minute";
  EXPECT_EQ(test_log_lines_with("notification clicked: 999").size(), 1u);
  // Still the three events from before, so the unknown click added none.
  EXPECT_EQ(sink->events().size(), 3u);
}

TEST_F(NotificationDelegateTest, ANoticeAnsweredAfterTheWaitStillActsWhenClicked) {
  install_notification_delegate(app);
  notifier.set_answer(FakeNotifier::Answer::Never);
  // The bound of 30 ms runs out unanswered, yet the action stays in the store.
  post_notice(notifier, pending_notices(), "Slow server", "body", NoticeAction::Navigate{"bills"}, 30ms);
  EXPECT_EQ(test_log_lines_with("\u201cSlow server\u201d not shown: no answer from the notification service").size(), 1u);
  // Releases the held answer, whose callback links the server's id only now; without that link the
  // click below would find nothing.
  const auto ids = notifier.answer_held();
  ASSERT_EQ(ids.size(), 1u);
  notifier.click(ids[0]);
  EXPECT_EQ(sink->wait_for(1), (Events{{"quorvel://navigate", Json("bills")}}));
}

TEST_F(NotificationDelegateTest, ANoticePushedOutByNewerOnesOnlyLogsItsClick) {
  install_notification_delegate(app);
  const std::uint32_t oldest = post(NoticeAction::Navigate{"history"});
  // 64 newer notices fill the store and push out the first one. Their Resume actions do not run,
  // since none of them is clicked.
  for (int i = 0; i < 64; ++i) post(NoticeAction::Resume{});
  notifier.click(oldest);
  // With the link gone too, the log falls back to the server's number.
  const std::string clicked = "notification clicked: " + std::to_string(oldest);
  EXPECT_TRUE(testing::wait_until([&] { return !test_log_lines_with(clicked).empty(); }))
      << "the click was not handled within a minute";
  // Checked only after the click is logged; a Navigate event here would mean the old action had
  // been kept.
  EXPECT_TRUE(sink->events().empty());
}

}  // namespace
}  // namespace quorvel
