/*
 * Runs dated_documents on a temporary database with five deadlines and a fixed clock, then checks
 * the order, the done and missing flags, and what the call wrote back to the table.
 */
#include "lifeadmin/dated_documents_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/db/database.h"
#include "app/db/query.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

TEST(DatedDocumentsCommand, ListsEverythingNearestFirstThenThePast) {
  // POSIX reverses the sign, so this zone is 13 hours ahead of UTC. The clock's 1700000000 is
  // 22:13 on 14 November in UTC but already the 15th here, so counting days in UTC would fail the
  // test.
  setenv("TZ", "XYZ-13", 1);  // today is 2023-11-15
  tzset();
  testing::TestDatabase fixture;
  const std::string present = fixture.home().write("Docs/present.pdf", "x").string();
  // The rows go in out of display order. Two share the file that exists, and the other three point
  // at paths that do not.
  ASSERT_TRUE(fixture.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, dismissed, created) VALUES "
                           "(?1, 'due', '2023-11-18', 'in 3 days', 0, 1),"
                           "('/gone/b.pdf', 'renewal', '2023-11-14', 'yesterday', 1, 1),"
                           "(?1, 'expiry', '2023-11-15', 'today', 0, 1),"
                           "('/gone/d.pdf', 'warranty', '2023-11-05', '10 days ago', 0, 1),"
                           "('/gone/e.pdf', 'due', '2023-11-27', 'in 12 days', 1, 1)",
                           present)
                  .ok());
  AppState state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home()));
  const testing::FakeClock clock(1'700'000'000);

  auto list = dated_documents(state, clock);
  ASSERT_TRUE(list.ok()) << list.error().message;
  std::vector<int64_t> days;
  std::vector<std::string> flags;
  for (const auto& d : *list) {
    days.push_back(d.daysLeft);
    flags.push_back(d.what + (d.done ? " done" : "") + (d.missing ? " missing" : ""));
  }
  EXPECT_EQ(days, (std::vector<int64_t>{0, 3, 12, -1, -10}));
  EXPECT_EQ(flags, (std::vector<std::string>{"today", "in 3 days", "in 12 days done missing", "yesterday done missing",
                                             "10 days ago missing"}));
  // Listing also has a side effect: the three rows without a file are stamped with the clock's
  // time.
  EXPECT_EQ(*query_optional_integer(fixture.db(),
                                    "SELECT count(*) FROM deadlines WHERE missing_since = 1700000000"),
            3);
}

}  // namespace
}  // namespace quorvel
