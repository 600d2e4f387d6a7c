// The dated-documents pass over an application fixture: an indexed bill becomes a dated row and
// the tray is rebuilt.
#include "service/dates_pass.h"

#include <gtest/gtest.h>

#include "app/services.h"
#include "support/app_fixture.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

TEST(DatesPass, RefreshesDatesFromTheIndexAndRebuildsTheTray) {
  const testing::ScopedTimeZone utc("UTC");
  testing::AppFixture fixture;
  const std::string text = "Due date 15/06/2026\nAmount due: ₹500.00";
  const auto bill = fixture.database.home().write("Downloads/bill.pdf", text);
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                           "VALUES (?1, 'bill.pdf', 'pdf', 'pdf', 'Invoice', ?2, 1, ?3, 1)",
                           bill.string(), static_cast<int64_t>(text.size()), text)
                  .ok());
  int refreshed = 0;
  Services hooks;
  hooks.refresh_tray = [&](AppHandle&) { ++refreshed; };
  set_services(std::move(hooks));

  const FakeClock clock(1'780'000'000);  // 2026-05-28
  run_dates_pass(fixture.app, clock);
  EXPECT_EQ(fixture.database.texts("SELECT kind || ' ' || date FROM deadlines"),
            std::vector<std::string>{"due 2026-06-15"});
  EXPECT_EQ(refreshed, 1);
  set_services(Services{});
}

}  // namespace
}  // namespace quorvel
