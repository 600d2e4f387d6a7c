/*
 * Checks how typed queries are read against a fixed clock, then checks the calendar helpers on
 * their own. The table test turns its ISO dates into timestamps with local_midnight_timestamp, so
 * its expected bounds are only as right as that function. The Havana test therefore pins the
 * function to literal values. Each test sets its time zone first, because local midnights depend
 * on the zone in force when they are computed.
 */
#include "search/search/search_interpretation.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "search/search/local_dates.h"
#include "support/fake_clock.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

// Wednesday 13 March 2024, 12:00 UTC.
constexpr int64_t kNow = 1'710'331'200;

CalendarDate date(const char* iso) {
  int year = 0;
  unsigned month = 0, day = 0;
  std::sscanf(iso, "%d-%u-%u", &year, &month, &day);
  return std::chrono::year(year) / month / day;
}

// A null text becomes an empty optional, so a row can state an open bound and be compared directly
// with the bounds read.
std::optional<int64_t> midnight(const char* iso) {
  if (iso == nullptr) return std::nullopt;
  return local_midnight_timestamp(date(iso));
}

struct Case {
  const char* query;
  const char* from;  // local midnight of this date, or null for no bound
  // Exclusive: seen from kNow, last week runs from Monday 4 March up to Monday 11 March, and the
  // 11th stands here.
  const char* to;
  std::vector<std::string> terms;
  // In order: the window labels, the filter labels, then one quoted label with the remaining terms
  // joined by spaces.
  std::vector<std::string> labels;
};

// Some rows show that a later reading replaces the whole window while the earlier label stays. For
// "yesterday past 007 days", 13 March minus 7 gives 6 March, the end set by "yesterday" is gone,
// and both labels remain.
TEST(InterpretQuery, ReadsWindowsFiltersAndTerms) {
  testing::ScopedTimeZone tz("UTC");
  const testing::FakeClock clock(kNow);
  const std::vector<Case> cases = {
      {"Invoices from last month amazon", "2024-02-01", "2024-03-01", {"amazon"},
       {"last month", "Invoices", "\u201camazon\u201d"}},
      // A window is already set, so the month name stays a term.
      {"pdfs from march last week", "2024-03-04", "2024-03-11", {"march"}, {"last week", "PDFs", "\u201cmarch\u201d"}},
      // Phrases match as substrings.
      {"todays invoices", "2024-03-13", "2024-03-14", {"s"}, {"today", "Invoices", "\u201cs\u201d"}},
      {"last weekend", "2024-03-04", "2024-03-11", {"end"}, {"last week", "\u201cend\u201d"}},
      {"yesterday last week", "2024-03-04", "2024-03-11", {}, {"yesterday", "last week"}},
      {"this week", "2024-03-11", "2024-03-14", {}, {"this week"}},
      {"last year this month", "2023-01-01", "2024-01-01", {}, {"this month", "last year"}},
      {"last 3 days", "2024-03-10", nullptr, {}, {"last 3 days"}},
      {"yesterday past 007 days", "2024-03-06", nullptr, {}, {"yesterday", "last 7 days"}},
      {"past 1 day", "2024-03-12", nullptr, {}, {"last 1 days"}},
      {"may", nullptr, nullptr, {"may"}, {"\u201cmay\u201d"}},
      {"May 2024", "2024-05-01", "2024-06-01", {}, {"May 2024"}},
      {"may report june", nullptr, nullptr, {"may", "report", "june"}, {"\u201cmay report june\u201d"}},
      // A month still to come this year means last year's.
      {"november", "2023-11-01", "2023-12-01", {}, {"November 2023"}},
      {"march", "2024-03-01", "2024-04-01", {}, {"March 2024"}},
      {"sept notes sept", "2023-09-01", "2023-10-01", {"notes"}, {"September 2023", "\u201cnotes\u201d"}},
      {"dec 2024 budget", "2024-12-01", "2025-01-01", {"budget"}, {"December 2024", "\u201cbudget\u201d"}},
      {"pdf pdfs", nullptr, nullptr, {}, {"PDFs"}},
      {"invoicesx slides zip", nullptr, nullptr, {"invoicesx"}, {"Presentations", "Archives", "\u201cinvoicesx\u201d"}},
      {"tickets for Zürich 2024 5 12", nullptr, nullptr, {"zürich", "2024"}, {"Travels", "\u201czürich 2024\u201d"}},
      {"", nullptr, nullptr, {}, {}},
      {"the 5, 12! of my files?", nullptr, nullptr, {}, {}},
  };
  for (const auto& c : cases) {
    const auto read = interpret_query(c.query, clock);
    EXPECT_EQ(read.from, midnight(c.from)) << c.query;
    EXPECT_EQ(read.to, midnight(c.to)) << c.query;
    EXPECT_EQ(read.terms, c.terms) << c.query;
    EXPECT_EQ(read.labels, c.labels) << c.query;
  }
}

// Six words give four labels: "bills" falls in the group of "invoices", and "pdfs" in that of
// "pdf".
TEST(InterpretQuery, CollectsEachFilterOnceInFirstSeenOrder) {
  testing::ScopedTimeZone tz("UTC");
  const auto read = interpret_query("pdf receipts invoices bills pdfs images", testing::FakeClock(kNow));
  EXPECT_EQ(read.categories, (std::vector<std::string>{"Receipt", "Invoice"}));
  EXPECT_EQ(read.kinds, (std::vector<FileKind>{FileKind::Pdf, FileKind::Image}));
  EXPECT_EQ(read.labels, (std::vector<std::string>{"PDFs", "Receipts", "Invoices", "Images"}));
}

// In Havana the clocks jump from 00:00 to 01:00 on 10 March 2024, so that day has no midnight. On
// 3 November they go back from 01:00 to 00:00, and the expected value is the first midnight, 04:00
// UTC.
TEST(LocalMidnight, SkippedMidnightIsZeroAndRepeatedOneIsTheEarlier) {
  testing::ScopedTimeZone tz("America/Havana");
  EXPECT_EQ(local_midnight_timestamp(date("2024-03-10")), 0);
  EXPECT_EQ(local_midnight_timestamp(date("2024-11-03")), 1'730'606'400);
  EXPECT_EQ(local_midnight_timestamp(date("2024-06-01")), 1'717'214'400);
}

TEST(LocalDates, LabelsUseEnglishMonthNames) {
  testing::ScopedTimeZone tz("UTC");
  EXPECT_EQ(month_year_label(first_of_month(2024, 9)), "September 2024");
  EXPECT_EQ(local_day_time_label(1'704'448'800), "05 Jan 2024 10:00");
}

}  // namespace
}  // namespace quorvel
