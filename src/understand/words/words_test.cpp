/*
 * Checks how dates, month names, money amounts and telling file names are recognised in text. The
 * date cases run against one fixed clock, because the accepted years depend on today's date. Most
 * cases are tables of an input and the wanted result, and each failure prints its input, so a new
 * case is one more row. The file-name patterns are tested for what they must refuse as well as for
 * what they must accept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "understand/words/dates.h"
#include "understand/words/patterns.h"

namespace quorvel {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// 2025-06-01: dates up to the end of 2026 are accepted.
const testing::FakeClock kClock(1'748'736'000);

// Returns an optional so that a result can be compared directly with either a date or
// std::nullopt.
std::optional<CalendarDate> date(int y, unsigned m, unsigned d) { return CalendarDate{year(y), month(m), day(d)}; }

TEST(FirstDateInText, TriesEachFormOnItsFirstMatch) {
  // Numeric dates that don't start with the year put the day first: "5.6.2024" is 5 June. In
  // "2024-13-05" the 13 is no month, so a later form gets its turn.
  const std::vector<std::pair<std::string, std::optional<CalendarDate>>> cases = {
      {"Invoice 2024-03-05.pdf", date(2024, 3, 5)},
      {"20240131", date(2024, 1, 31)},
      {"IMG_2024_01_31", date(2024, 1, 31)},
      {"2024-13-05 then 05/04/2023", date(2023, 4, 5)},  // no ISO date, day-month-year found
      {"1989-05-01", std::nullopt},                      // before 1990
      {"2027-01-01", std::nullopt},                      // more than a year ahead
      {"2026-12-31", date(2026, 12, 31)},
      {"2024-02-29", date(2024, 2, 29)},
      {"2023-02-29", std::nullopt},
      {"2024-02-30 or 2024-03-01", std::nullopt},        // a bad first ISO match is not retried
      {"31/02/2024 or 1st Jan 2024", date(2024, 1, 1)},  // falls through to the month names
      {"1st Jan 2024", date(2024, 1, 1)},
      {"Jan 1, 2024", date(2024, 1, 1)},
      {"due 12-SEPT-2024", date(2024, 9, 12)},
      {"September 3rd, 2024", date(2024, 9, 3)},
      {"5.6.2024", date(2024, 6, 5)},
      {"no date here", std::nullopt},
      {"x12024-01-05", std::nullopt},  // the year may not run on from another digit
      // \b is Unicode-aware: é is a word character, so "é1" is no day and no date is found.
      {"é1 Jan 2024", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(first_date_in_text(text, kClock), want) << text;
}

TEST(MakeDate, ChecksNumbersCalendarAndYearRange) {
  EXPECT_EQ(make_date("2024", "2", "29", kClock), date(2024, 2, 29));
  EXPECT_EQ(make_date("1990", "1", "1", kClock), date(1990, 1, 1));
  EXPECT_EQ(make_date("1989", "12", "31", kClock), std::nullopt);
  EXPECT_EQ(make_date("2024", "x", "1", kClock), std::nullopt);
  EXPECT_EQ(make_date("2024", "0", "1", kClock), std::nullopt);
  EXPECT_EQ(make_date("2024", "4", "31", kClock), std::nullopt);
  // Eleven digits don't fit a 32-bit integer; such a year has to give no date instead of wrapping
  // round to another number.
  EXPECT_EQ(make_date("99999999999", "1", "1", kClock), std::nullopt);
}

TEST(MonthFromName, FirstMonthTheWordBeginsWith) {
  EXPECT_EQ(month_from_name("Sept"), 9u);
  EXPECT_EQ(month_from_name("september"), 9u);
  EXPECT_EQ(month_from_name("DEC"), 12u);
  // The word must begin with the month's short form, not the other way round; "ma" could start
  // both March and May and gives none.
  EXPECT_EQ(month_from_name("ma"), std::nullopt);
}

TEST(MoneyAmountPattern, CountsEachAmountOnce) {
  // A currency mark and decimals together are still one amount, as in "₹1,499.00". Without a mark
  // two decimals are needed: of the four bare numbers in the third row, 3.5 and 7 don't count.
  const std::vector<std::pair<std::string, size_t>> cases = {
      {"Total ₹1,499.00", 1},
      {"Rs. 200 and INR 5 and $5 and € 3,50 and £9 and usd 10", 6},
      {"1,23,456.78 and 12.50 and 3.5 and 7", 2},
      {"no amounts", 0},
      {"é12.50", 0},  // no Unicode word boundary before the digits
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(money_amount_pattern().count(text), want) << text;
}

TEST(NamePatterns, CameraGenericDesignLayerAndStockNames) {
  for (const char* name : {"img_2041", "dsc-0042", "pxl 20240101", "dscf1234", "vid001"}) {
    EXPECT_TRUE(camera_name_pattern().search(name)) << name;
  }
  // The capitals in "IMG_2041" are refused, so a caller has to lower the name's case before
  // searching. "my img_2041" shows that the prefix must open the name.
  for (const char* name : {"photo 12", "my img_2041", "IMG_2041"}) EXPECT_FALSE(camera_name_pattern().search(name)) << name;

  for (const char* name : {"scan_001", "untitled (2)", "document", "download-3", "3f2a9c0e1b7d4a66", "123456"}) {
    EXPECT_TRUE(generic_name_pattern().search(name)) << name;
  }
  // "12345" fails where "123456" passes above: five digits alone are too few to make a name
  // generic.
  for (const char* name : {"scan invoice", "12345", "report"}) EXPECT_FALSE(generic_name_pattern().search(name)) << name;

  for (const char* name : {"Frame 12", "Frame–2", "iPhone 14 Pro – 3", "Desktop - 1 (2)", "mask group 7"}) {
    EXPECT_TRUE(design_layer_name_pattern().search(name)) << name;
  }
  // A layer name needs its number, and nothing but a copy mark such as "(2)" may follow it.
  for (const char* name : {"Frame", "My Frame 12", "Frame 12 final"}) {
    EXPECT_FALSE(design_layer_name_pattern().search(name)) << name;
  }

  const auto site = stock_photo_site_pattern().find("beach-Adobe_Stock_123");
  ASSERT_TRUE(site);
  EXPECT_EQ(site->group(1), "Adobe_Stock");
  EXPECT_FALSE(stock_photo_site_pattern().search("holiday"));
}

}  // namespace
}  // namespace quorvel
