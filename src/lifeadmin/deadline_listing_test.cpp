/*
 * Checks the deadline listings against a test database under a fixed clock and time zone, so that
 * days left and stamps are exact numbers. Rows go in by plain SQL, a listing reads them back, and
 * the checks look both at the returned records and at the `missing_since` column that a listing
 * writes as a side effect. Many rows name documents that are never created on disk: the listings
 * must still return them, only marked missing.
 */
#include "lifeadmin/deadline_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "app/db/query.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

// Today is 2023-11-15 in the test's time zone.
class DeadlineListing : public ::testing::Test {
 protected:
  // The clock's 1'700'000'000 is 2023-11-14 22:13:20 UTC. A POSIX TZ of XYZ-13 is 13 hours ahead
  // of UTC, so the local time is 11:13 on the 15th, and a day taken in UTC would come out one
  // short. The zone has to be set before local_today, which converts through the process's time
  // zone.
  DeadlineListing() {
    setenv("TZ", "XYZ-13", 1);
    tzset();
    today = local_today(clock);
  }

  // A deadline row for the document at home/<file>, dated `days` from today.
  void add(const std::string& file, const std::string& kind, int days, const std::string& what, int dismissed = 0) {
    const std::string date = format_iso_date(add_days(days));
    // A failed ASSERT returns from this helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(db().execute("INSERT INTO deadlines (path, kind, date, what, dismissed, created) VALUES (?1, ?2, ?3, "
                             "?4, ?5, 1)",
                             fixture.home().path(file).string(), kind, date, what, dismissed)
                    .ok());
  }
  // Going through sys_days carries the sum over month and year ends: 47 days from 2023-11-15 is
  // 2024-01-01. The listing's own add_days sits in an unnamed namespace and cannot be called from
  // here.
  CalendarDate add_days(int days) const {
    return CalendarDate{std::chrono::sys_days(today) + std::chrono::days(days)};
  }
  const Database& db() const { return fixture.db(); }
  std::vector<int64_t> days_left(const std::vector<DatedDocument>& list) const {
    std::vector<int64_t> days;
    for (const auto& d : list) days.push_back(d.daysLeft);
    return days;
  }

  TestDatabase fixture;
  testing::FakeClock clock{1'700'000'000};
  CalendarDate today;
};

TEST_F(DeadlineListing, ReadsEachRowAsADatedDocument) {
  ASSERT_EQ(format_iso_date(today), "2023-11-15");
  // The bill is really written to disk, so stat finds it and the record reads "missing":false; the
  // three '/gone' rows below have no document.
  const fs::path bill = fixture.home().write("Docs/bill.pdf", "x");
  ASSERT_TRUE(db().execute("INSERT INTO deadlines (path, kind, date, what, created, amount, party, reference, "
                           "details, paid_by) VALUES (?1, 'due', '2023-11-18', 'Electricity bill', 1, '€42.10', "
                           "'Voltra', 'INV-7', 'Pay by card', '/h/Receipts/r.pdf')",
                           bill.string())
                  .ok());
  // The query compares dates as text, so '2023-13-01' falls inside the window and is selected; it
  // is parse_iso_date that then rejects month 13.
  ASSERT_TRUE(db().exec("INSERT INTO deadlines (path, kind, date, what, created, file_name, paid_by) VALUES "
                        "('/gone/renewal.pdf', 'Renewal', '2023-11-15', 'Insurance', 1, 'Kept name.pdf', '/'),"
                        "('/gone/bad.pdf', 'due', '2023-13-01', 'Month 13', 1, NULL, NULL),"
                        "('/gone/warranty.pdf', 'bill', '2023-11-20', 'Kettle', 1, NULL, NULL)")
                  .ok());

  auto list = read_dated_documents(db(), today, add_days(0), add_days(400), false, clock);
  ASSERT_TRUE(list.ok()) << list.error().message;
  ASSERT_EQ(list->size(), 3u);  // month 13 is left out
  // Records follow their dates, not the order of insertion: the renewal of the 15th is at 0, the
  // bill of the 18th at 1, the kettle of the 20th at 2. The bill still has id 1 as the first row
  // inserted.
  EXPECT_EQ(dated_document_to_json(list->at(1)).dump(),
            R"({"id":1,"path":")" + bill.string() +
                R"(","name":"bill.pdf","kind":"due","date":"2023-11-18","what":"Electricity bill","daysLeft":3,)"
                R"("missing":false,"amount":"€42.10","done":false,"party":"Voltra","reference":"INV-7","paidBy":"r.pdf",)"
                R"("details":"Pay by card","looksPaid":null})");
  const DatedDocument& renewal = list->at(0);
  EXPECT_EQ(renewal.name, "Kept name.pdf");
  EXPECT_EQ(renewal.kind, DateKind::expiry);  // "Renewal" is not the word "renewal"
  EXPECT_EQ(renewal.daysLeft, 0);
  EXPECT_TRUE(renewal.missing);
  EXPECT_EQ(renewal.paidBy, "/");  // names no file: kept as stored
  EXPECT_EQ(list->at(2).name, "warranty.pdf");
  EXPECT_EQ(list->at(2).kind, DateKind::expiry);
}

TEST_F(DeadlineListing, StampsMissingDocumentsOnce) {
  add("Docs/a.pdf", "due", 2, "Rent");
  add("Docs/b.pdf", "due", 5, "Broken date");
  ASSERT_TRUE(db().exec("UPDATE deadlines SET date = '2023-02-30' WHERE what = 'Broken date'").ok());
  // Gives -1 when the query fails or finds no value, which keeps that apart from both a stamp and
  // the 0 of an unstamped row.
  auto stamp = [&](const char* what) {
    auto value = query_optional_integer(db(), "SELECT missing_since FROM deadlines WHERE what = ?1", what);
    EXPECT_TRUE(value.ok());
    return value.ok() && value->has_value() ? **value : -1;
  };
  // Neither document exists yet, so this first listing stamps the rent row with the clock's
  // current second.
  ASSERT_TRUE(read_dated_documents(db(), today, add_days(0), add_days(10), false, clock).ok());
  EXPECT_EQ(stamp("Rent"), 1'700'000'000);
  EXPECT_EQ(stamp("Broken date"), 0);  // skipped rows are never stamped (NULL reads as 0)

  // An hour passes so that a second stamp would show as 1'700'003'600 instead of the first value.
  clock.advance(3'600);
  fixture.home().write("Docs/a.pdf", "back");
  auto list = read_dated_documents(db(), today, add_days(0), add_days(10), false, clock);
  ASSERT_TRUE(list.ok());
  EXPECT_FALSE(list->at(0).missing);
  EXPECT_EQ(stamp("Rent"), 1'700'000'000);  // kept until relinking clears it

  // Missing for the second time, the row still has its first stamp, because the update only
  // touches rows where `missing_since` is NULL.
  fs::remove(fixture.home().path("Docs/a.pdf"));
  ASSERT_TRUE(read_dated_documents(db(), today, add_days(0), add_days(10), false, clock).ok());
  EXPECT_EQ(stamp("Rent"), 1'700'000'000);
}

// Neighbouring rows of one label, date and kind are one record only when they are the same bill:
// the same issuer with the same number. Bills of different issuers, or of one issuer with other
// numbers or none, each keep their record; the rows read for reminders are all kept.
TEST_F(DeadlineListing, MergesOnlyRowsOfTheSameBill) {
  // The files differ within each case, so the shared-path rule never applies and only party,
  // reference and amount decide.
  struct Row {
    const char* file;
    std::optional<std::string> party, reference, amount;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;  // all "Water bill" due in 4 days
    size_t listed;
  };
  // In the second case c.pdf follows a different policy but still matches a.pdf, since a row is
  // compared with all kept rows of its day, not just the last. In the third, a missing amount does
  // not contradict £40, so the shared number is enough. Two missing references never count as
  // equal, which keeps the rows without a number apart.
  const Case cases[] = {
      {"a copy of one bill", {{"a.pdf", "Thames Water", "Account No. 3321", "£40"}, {"b.pdf", "Thames Water", "Account No. 3321", "£40"}}, 1},
      {"a copy with another bill between", {{"a.pdf", "Allsure", "Policy No. H-1", "£210"}, {"b.pdf", "Allsure", "Policy No. C-2", "£320"}, {"c.pdf", "Allsure", "Policy No. H-1", "£210"}}, 2},
      {"same issuer and number", {{"a.pdf", "Thames Water", "Invoice No. T-1", "£40"}, {"b.pdf", "Thames Water", "Invoice No. T-1", std::nullopt}}, 1},
      // Two bills of one issuer with the same amount and date are two bills until a number ties them.
      {"same issuer and amount", {{"a.pdf", "Thames Water", std::nullopt, "£40"}, {"b.pdf", "Thames Water", std::nullopt, "£40"}}, 2},
      {"other issuers", {{"a.pdf", "Thames Water", "Account No. 3321", "£40"}, {"b.pdf", "Anglian Water", "Account No. 3321", "£40"}}, 2},
      {"no issuer known", {{"a.pdf", std::nullopt, std::nullopt, "£40"}, {"b.pdf", std::nullopt, std::nullopt, "£40"}}, 2},
      {"one issuer, other numbers and amounts", {{"a.pdf", "Thames Water", "Invoice No. T-1", "£40"}, {"b.pdf", "Thames Water", "Invoice No. T-2", "£55"}}, 2},
      {"one issuer, nothing else known", {{"a.pdf", "Thames Water", std::nullopt, std::nullopt}, {"b.pdf", "Thames Water", std::nullopt, std::nullopt}}, 2},
  };
  for (const Case& c : cases) {
    // The table is emptied because all cases share one date and label, and rows left from one case
    // would be merged or counted in the next.
    ASSERT_TRUE(db().exec("DELETE FROM deadlines").ok());
    for (const Row& row : c.rows) {
      ASSERT_TRUE(db().execute("INSERT INTO deadlines (path, kind, date, what, created, party, reference, amount) "
                               "VALUES (?1, 'due', ?2, 'Water bill', 1, ?3, ?4, ?5)",
                               fixture.home().path(row.file).string(), format_iso_date(add_days(4)), row.party,
                               row.reference, row.amount)
                      .ok());
    }
    auto list = read_dated_documents(db(), today, add_days(0), add_days(10), false, clock);
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->size(), c.listed) << c.what;
    // The unmerged listing must return every inserted row; being due in 4 days, they are inside
    // the window whatever the days back.
    auto rows = list_deadline_rows_near_today(db(), today, 13, clock);
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows->size(), c.rows.size()) << c.what;
  }
  // Stamping happens row by row, so a merged row is stamped too.
  EXPECT_EQ(*query_optional_integer(db(), "SELECT count(*) FROM deadlines WHERE missing_since IS NOT NULL"), 2);
}

// The rows sit on both sides of each limit: 60 days back, 7 days for soon and 366 days ahead.
TEST_F(DeadlineListing, WindowAroundTodayAndTheTrayLists) {
  add("a", "due", -61, "Bill long past");
  add("b", "due", -1, "Bill yesterday");
  add("c", "expiry", -1, "Passport yesterday");
  add("d", "renewal", -30, "Lapsed renewal");
  add("e", "warranty", 0, "Warranty today");
  add("f", "due", 7, "Due in a week");
  add("g", "due", 8, "Due in eight days");
  add("h", "due", 366, "Far");
  add("i", "due", 367, "Too far");
  add("j", "due", 1, "Dismissed", 1);

  // With no days back the window opens today, so yesterday's rows are out; day 366 is the last one
  // in, and the dismissed row of tomorrow is left out by the query.
  auto near = list_deadlines_near_today(db(), today, 0, clock);
  ASSERT_TRUE(near.ok());
  EXPECT_EQ(days_left(*near), (std::vector<int64_t>{0, 7, 8, 366}));

  // Here the window opens 60 days back, which drops the bill at -61. The passport of yesterday
  // lands in neither list: its date has passed, but expiry is not a kind that counts as overdue.
  auto upcoming = upcoming_deadlines(db(), today, clock);
  ASSERT_TRUE(upcoming.ok()) << upcoming.error().message;
  std::vector<std::string> overdue, soon;
  for (const auto& d : upcoming->overdue) overdue.push_back(d.what);
  for (const auto& d : upcoming->soon) soon.push_back(d.what);
  EXPECT_EQ(overdue, (std::vector<std::string>{"Lapsed renewal", "Bill yesterday"}));
  EXPECT_EQ(soon, (std::vector<std::string>{"Warranty today", "Due in a week"}));

  // An empty table is a success with two empty lists, not an error.
  ASSERT_TRUE(db().exec("DELETE FROM deadlines").ok());
  upcoming = upcoming_deadlines(db(), today, clock);
  ASSERT_TRUE(upcoming.ok());
  EXPECT_TRUE(upcoming->overdue.empty() && upcoming->soon.empty());
}

// The blob x'00' stands where text is expected in `what`, and the row's date is inside the window
// so that it is read. One unreadable row fails the whole listing, unlike a bad date, which only
// drops its own row.
TEST_F(DeadlineListing, ADatabaseErrorGivesNoList) {
  ASSERT_TRUE(db().exec("INSERT INTO deadlines (path, kind, date, what, created) VALUES ('/a', 'due', '2023-11-16', "
                        "x'00', 1)")
                  .ok());
  EXPECT_FALSE(read_dated_documents(db(), today, add_days(0), add_days(10), false, clock).ok());
}

}  // namespace
}  // namespace quorvel
