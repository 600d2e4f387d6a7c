/*
 * Pins the ISO date text to strict, zero-padded calendar dates and shows that today follows the
 * process time zone, which the second test switches through TZ and tzset.
 */
#include "lifeadmin/iso_date.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace quorvel {
namespace {

using namespace std::chrono;

TEST(IsoDate, ReadsOnlyWholeCalendarDates) {
  EXPECT_EQ(parse_iso_date("2024-02-29"), CalendarDate(year(2024), February, day(29)));
  EXPECT_EQ(parse_iso_date("0001-01-01"), CalendarDate(year(1), January, day(1)));
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-1-05", "2024-01-5", "2024/01/05",
                          "24-01-05", "2024-01-05 ", "", "20x4-01-05"}) {
    EXPECT_FALSE(parse_iso_date(bad).has_value()) << bad;
  }
  EXPECT_EQ(format_iso_date(CalendarDate(year(1), January, day(1))), "0001-01-01");
  EXPECT_EQ(format_iso_date(CalendarDate(year(9999), December, day(31))), "9999-12-31");
}

TEST(IsoDate, TodayIsTheLocalDate) {
  const testing::FakeClock clock(1'700'000'000);  // 2023-11-14 22:13:20 UTC
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(format_iso_date(local_today(clock)), "2023-11-14");
  // POSIX counts offsets west of UTC as positive, so minus thirteen lies ahead: 22:13 UTC becomes
  // 11:13 the next day.
  setenv("TZ", "XYZ-13", 1);  // thirteen hours ahead of UTC
  tzset();
  EXPECT_EQ(format_iso_date(local_today(clock)), "2023-11-15");
  // 15 days to the end of November, 31 in December and one more give 47; a date before the first
  // argument counts negative.
  EXPECT_EQ(days_between(local_today(clock), CalendarDate(year(2024), January, day(1))), 47);
  EXPECT_EQ(days_between(local_today(clock), CalendarDate(year(2023), November, day(5))), -10);
}

}  // namespace
}  // namespace quorvel
