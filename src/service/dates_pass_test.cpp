// The dated-documents pass over an application fixture: an indexed bill becomes a dated row and
// the tray is rebuilt.
#include "service/dates_pass.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/service/recorded_notices.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

// A bill due on 15 June 2026, on disk and in the index.
void index_bill(testing::AppFixture& fixture) {
  // With no fifteenth month, this date can be read only day first, which matches the 2026-06-15
  // expected below.
  const std::string text = "Due date 15/06/2026\nAmount due: ₹500.00";
  const auto bill = fixture.database.home().write("Downloads/bill.pdf", text);
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                           "VALUES (?1, 'bill.pdf', 'pdf', 'pdf', 'Invoice', ?2, 1, ?3, 1)",
                           bill.string(), static_cast<int64_t>(text.size()), text)
                  .ok());
}

TEST(DatesPass, RefreshesDatesFromTheIndexAndRebuildsTheTray) {
  // The clock reads 20:26 UTC on 28 May; a zone four hours or more ahead would already be on 29
  // May, so the zone is pinned.
  const testing::ScopedTimeZone utc("UTC");
  testing::AppFixture fixture;
  index_bill(fixture);
  ASSERT_TRUE(fixture.shell.create_tray(TrayConfig{}));
  int refreshed = 0;
  // Set after create_tray, so a menu set while the tray is created is not counted.
  fixture.shell.on_tray_menu_set([&] { ++refreshed; });

  const testing::FakeClock clock(1'780'000'000);  // 2026-05-28
  RefreshOnChange refreshes;
  run_dates_pass(fixture.app, clock, refreshes);
  EXPECT_EQ(fixture.database.texts("SELECT kind || ' ' || date FROM deadlines"),
            std::vector<std::string>{"due 2026-06-15"});
  EXPECT_EQ(refreshed, 1);
}

// Both passes share one clock and one `refreshes`; only remindDates changes between them, so the
// second pass's notice comes from that setting alone.
TEST(DatesPass, DateRemindersFollowTheirOwnSettingNotMoveNotices) {
  const testing::ScopedTimeZone utc("UTC");
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  fixture.clock.set(1'780'000'000);  // 2026-05-28
  index_bill(fixture);
  ASSERT_TRUE(fixture.shell.create_tray(TrayConfig{}));
  int refreshed = 0;
  fixture.shell.on_tray_menu_set([&] { ++refreshed; });
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.remindDates = false;
    s.notifyMoves = false;
  }));
  RefreshOnChange refreshes;
  run_dates_pass(fixture.app, fixture.clock, refreshes);
  EXPECT_TRUE(notices.take().empty());
  EXPECT_EQ(refreshed, 1);

  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.remindDates = true; }));
  // Nothing in the index has changed since the first pass, yet refresh_now must answer true again,
  // or the pass would return before the reminders.
  run_dates_pass(fixture.app, fixture.clock, refreshes);
  const std::vector<std::string> sent = notices.take();
  ASSERT_EQ(sent.size(), 1u);  // the 30-day reminder, and no weekly check without move notices
  // From 28 May to 15 June is 3 + 15 = 18 days. The parts are title, body and click action.
  EXPECT_EQ(sent[0], "Bill is due in 18 days · ₹500 | bill.pdf — click to see it | show-date 1");
  // The missing marker shows that the weekly check recorded no run.
  EXPECT_EQ(fixture.database.texts("SELECT key FROM settings WHERE key = 'last_weekly'"), std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvel
