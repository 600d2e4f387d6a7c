// The weekly summary: its wording, and a clock that the first check only starts.
#include "service/weekly_notice.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "support/app_fixture.h"
#include "support/engine/ledger_rows.h"
#include "support/service/recorded_notices.h"

namespace quorvel {
namespace {

constexpr int64_t kWeek = 604'800;

TEST(WeeklyNotice, PartsThatHaveSomethingToSay) {
  // Flattens a summary to one string, title and body joined, or "none" when there is no notice.
  const auto body = [](uint64_t organized, uint64_t set_aside, uint64_t dates) -> std::string {
    WeekSummary week;
    week.organized = organized;
    week.set_aside = set_aside;
    week.dates_soon = dates;
    const auto notice = weekly_summary_notice(week);
    return notice ? notice->title + " | " + notice->body : "none";
  };
  EXPECT_EQ(body(1, 0, 0), "Your week with Quorvel | 1 file organized");
  EXPECT_EQ(body(3, 2, 1),
            "Your week with Quorvel | 3 files organized · 2 duplicates and old files set aside · 1 date coming up");
  // The organized count is printed even at zero, because the other parts are appended to it.
  EXPECT_EQ(body(0, 0, 2), "Your week with Quorvel | 0 files organized · 2 dates coming up");
  EXPECT_EQ(body(0, 0, 0), "none");
}

TEST(WeeklyNotice, TheFirstCheckOnlyStartsTheClock) {
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  const int64_t start = 1'780'000'000;
  const auto check_at = [&](int64_t at) {
    fixture.clock.set(at);
    run_weekly_check(fixture.app, fixture.state.current_settings(), fixture.clock);
    return notices.take();
  };
  EXPECT_TRUE(check_at(start).empty());
  // Dated ten seconds before the week is up, so the action lies 15 seconds back when the notice
  // goes out at start + kWeek + 5.
  testing::ledger_action(fixture.database.db(),
                         NewAction{"s", std::nullopt, ActionKind::move, "/h/a.pdf", "/h/Documents/a.pdf", "Other", 1},
                         start + kWeek - 10);
  // One second short: 604,799 is still below the limit.
  EXPECT_TRUE(check_at(start + kWeek - 1).empty());
  // With notices off the check returns before it renews the stamp, so the summary is still due
  // five seconds later.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.notifyMoves = false; }));
  EXPECT_TRUE(check_at(start + kWeek).empty());
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.notifyMoves = true; }));
  EXPECT_EQ(check_at(start + kWeek + 5),
            std::vector<std::string>{"Your week with Quorvel | 1 file organized | navigate home"});
  EXPECT_TRUE(check_at(start + 2 * kWeek).empty());  // a week since the last check has not passed
  // The check is due here, two weeks after the last stamp, but the one recorded action is older
  // than that.
  EXPECT_TRUE(check_at(start + 3 * kWeek + 5).empty());  // nothing happened that week
}

}  // namespace
}  // namespace quorvel
