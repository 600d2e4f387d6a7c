/*
 * Checks the week summary against rows written straight into a test database, with the clock and
 * the time zone fixed so that day and week limits fall on known values. Two tests build the
 * summary on the fixture's connection and compare its whole JSON text, which pins the order of the
 * keys as well as the counts. The last one goes through AppState instead, on the same database
 * file.
 */
#include "lifeadmin/week_summary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "support/engine/ledger_rows.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr int64_t kNow = 1'700'000'000;  // 2023-11-15 in the test's time zone

class WeekSummaryTest : public ::testing::Test {
 protected:
  // POSIX writes offsets west of Greenwich as positive, so "XYZ-13" is 13 hours ahead of UTC: kNow
  // is 22:13 on 14 November in UTC but already the 15th here. tzset makes the C library take up
  // the changed variable.
  WeekSummaryTest() {
    setenv("TZ", "XYZ-13", 1);
    tzset();
  }

  // An action of `kind` made `ago` seconds before now; answers its id.
  int64_t act(ActionKind kind, const std::string& dst, int64_t ago, const std::string& category = "Invoice",
              int64_t size = 100, bool undone = false) {
    return testing::ledger_action(fixture.db(), NewAction{"s", std::nullopt, kind, "/h/src", dst, category, size},
                                  kNow - ago, undone ? std::optional<int64_t>(kNow) : std::nullopt);
  }
  // ASSERT_TRUE needs a function returning void; on failure it leaves this helper, not the calling
  // test. The path is made from the date, so different dates give different documents.
  void dated(const std::string& date, int dismissed = 0) {
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, dismissed, created) VALUES ('/d/' || ?1, "
                             "'due', ?1, 'x', ?2, 1)",
                             date, dismissed)
                    .ok());
  }
  // A failed build returns an empty text, so the caller's comparison fails too and the missing
  // value is never read.
  std::string summary_json() {
    auto summary = build_week_summary(fixture.db(), clock);
    EXPECT_TRUE(summary.ok()) << summary.error().message;
    return summary.ok() ? week_summary_to_json(*summary).dump() : "";
  }

  testing::TestDatabase fixture;
  testing::FakeClock clock{kNow};
};

TEST_F(WeekSummaryTest, EmptyHistoryCountsOnlyDatesDueWithinThirtyDays) {
  dated("2023-11-15");
  dated("2023-12-15");  // 30 days ahead
  dated("2023-12-16");  // 31 days ahead
  dated("2023-11-14");  // yesterday
  dated("2023-11-20", 1);
  // Today and the 30th day ahead count; the 31st, yesterday and the dismissed row do not, which
  // leaves 2.
  EXPECT_EQ(summary_json(),
            R"({"organized":0,"setAside":0,"setAsideBytes":0,"images":0,"top":[],"datesSoon":2})");
}

TEST_F(WeekSummaryTest, CountsTheWeekOfActionsByKind) {
  for (int i = 0; i < 5; ++i) act(ActionKind::move, "/h/Taxes/t" + std::to_string(i), 10);
  for (int i = 0; i < 4; ++i) act(ActionKind::move_rename, "/h/Invoices/i" + std::to_string(i), 10);
  act(ActionKind::move_folder, "/elsewhere/Invoices/Project", 604'800);  // exactly seven days ago; another "Invoices"
  for (int i = 0; i < 3; ++i) act(ActionKind::move, "/h/Receipts/r" + std::to_string(i), 10);
  // A kind word this build does not know (a later version's), written by hand.
  const int64_t unknown = act(ActionKind::move, "/h/Misc/m", 10);
  ASSERT_TRUE(fixture.db().execute("UPDATE actions SET kind = 'some_new_kind' WHERE id = ?1", unknown).ok());
  act(ActionKind::move, "/h/Taxes/old", 604'801);                 // just outside the week
  act(ActionKind::move, "/h/Taxes/undone", 10, "Invoice", 1, true);  // undone
  act(ActionKind::move, "plain-name.pdf", 10);                    // no folder to count
  act(ActionKind::archive, "/h/Archive/dup.pdf", 10, "Duplicate", 2'048);
  act(ActionKind::archive, "/h/Archive/odd.pdf", 10, "Duplicate", -7);  // a negative size adds nothing
  act(ActionKind::archive, "/h/Archive/photo.png", 10, "Image (original)", 9'000);
  act(ActionKind::image_output, "/h/Pictures/photo.webp", 10, "Image", 3'000);
  act(ActionKind::trash, "/h/.local/share/Trash/files/cache", 10, "Cache", 50'000);
  // Organised is 5 + 4 + 1 + 3 known moves, the unknown kind and the move without a folder: 15.
  // Both folders named Invoices add up to 5 and tie with Taxes, so name order puts Invoices first;
  // Misc, with 1, is fourth and cut off.
  EXPECT_EQ(summary_json(), R"({"organized":15,"setAside":2,"setAsideBytes":2048,"images":1,)"
                            R"("top":[["Invoices",5],["Taxes",5],["Receipts",3]],"datesSoon":0})");
}

TEST_F(WeekSummaryTest, CommandTakesTheLockItself) {
  act(ActionKind::move, "/h/Taxes/t", 10);
  // The state opens the fixture's file by its path, so the action written above is read back
  // through a second connection.
  AppState state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home()));
  auto summary = week_summary(state, clock);
  ASSERT_TRUE(summary.ok()) << summary.error().message;
  EXPECT_EQ(summary->organized, 1u);
  EXPECT_EQ(summary->top, (std::vector<LabelCount>{{"Taxes", 1}}));
}

}  // namespace
}  // namespace quorvel
