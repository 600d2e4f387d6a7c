/*
 * Tests the calendar import from file text to stored rows, and the parsing of start values by
 * itself. Most cases build a small calendar from the helpers, write it to a file in the fixture's
 * home and import it through the public function. They then compare the counts, the error message
 * or the table's rows. The time zone is pinned because starts without a zone are read as local
 * time.
 */
#include "search/calendar/calendar_import.h"

#include <gtest/gtest.h>

#include "app/db/database.h"
#include "search/calendar/ics_start.h"
#include "support/scoped_time_zone.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

std::string calendar(const std::string& body) { return "BEGIN:VCALENDAR\nVERSION:2.0\n" + body + "END:VCALENDAR\n"; }

// `start` brings its own separator, so that a case can add parameters: ":20240105T100000Z" or
// ";VALUE=DATE:20240105". `extra` holds whole lines, each ending in a line feed, placed before the
// event's end.
std::string event(const std::string& uid, const std::string& summary, const std::string& start,
                  const std::string& extra = "") {
  return "BEGIN:VEVENT\nUID:" + uid + "\nSUMMARY:" + summary + "\nDTSTART" + start + "\n" + extra + "END:VEVENT\n";
}

// Gives each test its own database and UTC as the local zone. `state` is built from `fixture`, so
// it has to stay declared after it.
class CalendarImport : public ::testing::Test {
 protected:
  CalendarImport()
      : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())) {}

  Result<CalendarImportResult> import(std::string_view text) {
    return import_calendar(state, fixture.home().write("export.ics", text));
  }
  std::vector<std::string> rows() const {
    return fixture.texts("SELECT id || '|' || title || '|' || starts FROM context_events ORDER BY id");
  }
  // Returns "imported" on success, so a case that should have failed shows up as a plain text
  // mismatch.
  std::string error_of(std::string_view text) {
    auto result = import(text);
    return result ? "imported" : result.error().message;
  }

  testing::ScopedTimeZone tz{"UTC"};
  testing::TestDatabase fixture;
  AppState state;
};

// Thirteen events go in. Zoned, weekly, moved, cancelled, without a uid, without a title and with
// an impossible date (30 February) make the 7 skipped; the other 6 are stored.
TEST_F(CalendarImport, ReadsOneTimeEventsAndCountsTheRest) {
  const std::string text = calendar(
      event("plain", "Board meeting", ":20240105T100000Z") +
      event("zoned", "Zoned", ";TZID=Europe/Paris:20240105T100000") +
      event("allday", "Holiday", ";VALUE=DATE:20240105") +
      event("local", "Local", ":20240105T093000") +
      event("weekly", "Standup", ":20240105T090000Z", "RRULE:FREQ=WEEKLY\n") +
      event("moved", "Standup", ":20240112T090000Z", "RECURRENCE-ID:20240112T090000Z\n") +
      event("off", "Cancelled", ":20240105T090000Z", "STATUS:CANCELLED\n") +
      event("tentative", "Lunch", ":20240105T120000Z", "STATUS:TENTATIVE\n") +
      event("", "No uid", ":20240105T090000Z") + event("untitled", "", ":20240105T090000Z") +
      event("badstart", "Bad", ":20240230T090000Z") +
      // The alarm's own summary is not the event's.
      event("alarm", "Dentist", ":20240106T080000Z", "BEGIN:VALARM\nSUMMARY:Reminder\nEND:VALARM\n") +
      event("escaped", "Q1\\, plan\\; budget\\nreview \\\\ end\\", ":20240107T080000Z"));
  auto result = import(text);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->imported, 6);
  EXPECT_EQ(result->skipped, 7);
  // Rows come back sorted by id. The all-day event starts at midnight, 1704412800, and the local
  // one at 09:30 is 34,200 seconds later, 1704447000. In the escaped title, "\n" became a space
  // and the lone backslash at the end stayed.
  EXPECT_EQ(rows(), (std::vector<std::string>{"alarm|Dentist|1704528000", "allday|Holiday|1704412800",
                                              "escaped|Q1, plan; budget review \\ end\\|1704614400",
                                              "local|Local|1704447000", "plain|Board meeting|1704448800",
                                              "tentative|Lunch|1704456000"}));
}

// Folding removes the line break and just one space or tab, so the space before "on" survives the
// tab. The calendar lines stand in reverse order here, as only their presence is checked.
TEST_F(CalendarImport, UnfoldsCrLfLinesAndAcceptsCalendarLinesAnywhere) {
  const std::string text =
      "END:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:folded\r\nSUMMARY:A very long \r\n summary that goes\r\n\t on\r\n"
      "DTSTART:20240105T100000Z\r\nEND:VEVENT\r\nBEGIN:VCALENDAR\r\n";
  auto result = import(text);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(rows(), std::vector<std::string>{"folded|A very long summary that goes on|1704448800"});
}

TEST_F(CalendarImport, LaterDuplicateWinsAndReimportChangesNothing) {
  const std::string text = calendar(event("same", "First", ":20240105T100000Z") +
                                    // An event never closed before the next one is dropped uncounted.
                                    "BEGIN:VEVENT\nUID:lost\nSUMMARY:Lost\nDTSTART:20240105T100000Z\n" +
                                    event("same", "Second", ":20240106T100000Z"));
  // The second round meets the stored row and goes through the update branch; counts and rows must
  // come out the same.
  for (int round = 0; round < 2; ++round) {
    auto result = import(text);
    ASSERT_TRUE(result.ok()) << result.error().message;
    // Both events named "same" are counted although they share one row, which holds the later one.
    EXPECT_EQ(result->imported, 2);
    EXPECT_EQ(result->skipped, 0);
    EXPECT_EQ(rows(), std::vector<std::string>{"same|Second|1704535200"});
  }
  auto listed = calendar_events(state);
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(*listed, (std::vector<CalendarEvent>{{"same", "Second", 1704535200}}));
}

TEST_F(CalendarImport, BadFilesWriteNothing) {
  // A row stored beforehand lets the last check prove that the failed imports neither added rows
  // nor disturbed this one.
  ASSERT_TRUE(import(calendar(event("kept", "Kept", ":20240105T100000Z"))).ok());
  std::string too_many;
  // The loop includes 10,000 itself and so builds 10,001 events, one over the limit.
  for (int i = 0; i <= 10'000; ++i) too_many += event("e" + std::to_string(i), "E", ":20240105T100000Z");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Choose a valid .ics calendar export"},
      {"BEGIN:VCALENDAR\n" + event("x", "X", ":20240105T100000Z"), "Choose a valid .ics calendar export"},
      {calendar(event("x", "X", ":20240105T100000Z")) + "BEGIN:VEVENT\nUID:open\n",
       "Calendar contains an incomplete event"},
      {calendar(event("x", "caf\xC3", ":20240105T100000Z")), "stream did not contain valid UTF-8"},
      {calendar(too_many), "Import at most 10,000 events at a time"},
  };
  // Only the first 60 characters are shown on a failure, since one case holds thousands of events.
  for (const auto& [text, message] : cases) EXPECT_EQ(error_of(text), message) << text.substr(0, 60);
  auto missing = import_calendar(state, fixture.home().path("nowhere.ics"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "No such file or directory");
  EXPECT_EQ(rows(), std::vector<std::string>{"kept|Kept|1704448800"});
}

TEST_F(CalendarImport, SizeLimitIsTwoMillionBytes) {
  const std::string body = calendar(event("big", "Big", ":20240105T100000Z"));
  // Pads the calendar to exactly `size` bytes with one long line after its end, which the reader
  // ignores because no event is open there.
  const auto padded = [&](size_t size, std::string_view filler) {
    std::string text = body + "X-PAD:";
    while (text.size() + filler.size() <= size) text += filler;
    text.append(size - text.size(), 'x');
    return text;
  };
  auto exact = import(padded(2'000'000, "x"));
  ASSERT_TRUE(exact.ok()) << exact.error().message;
  EXPECT_EQ(exact->imported, 1);
  EXPECT_EQ(error_of(padded(2'000'001, "x")), "Calendar file is too large (maximum 2 MB)");
  // The read stops inside the two-byte character that straddles the limit.
  const std::string straddling = padded(2'000'000, "x") + "\xC3\xA9";
  // Only 2,000,001 bytes are read, which leaves the first half of the character at the end. The
  // size message shows that length is checked before encoding.
  EXPECT_EQ(error_of(straddling), "Calendar file is too large (maximum 2 MB)");
}

// In Berlin, 02:30 on 31 March 2024 never happens and 02:30 on 27 October happens twice, so
// neither names one moment. 03:30 on 31 March is summer time, 01:30 UTC, or 1711848600.
TEST_F(CalendarImport, LocalTimesTheClocksSkipOrRepeatAreSkipped) {
  testing::ScopedTimeZone berlin("Europe/Berlin");
  auto result = import(calendar(event("gap", "Gap", ":20240331T023000") + event("twice", "Twice", ":20241027T023000") +
                                event("after", "After", ":20240331T033000")));
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result->imported, 1);
  EXPECT_EQ(result->skipped, 2);
  EXPECT_EQ(rows(), std::vector<std::string>{"after|After|1711848600"});
}

TEST_F(CalendarImport, EmptyTableListsNothing) {
  auto listed = calendar_events(state);
  ASSERT_TRUE(listed.ok());
  EXPECT_TRUE(listed->empty());
}

// Accepts a UTC time, a local time and a bare date; under UTC the first two give the same number.
// The refusals cover a non-leap 29 February, hour 24, a seven-digit date, a sign in place of a
// digit, missing seconds and a space instead of the T.
TEST(IcsStart, ReadsTheThreeFormsExactly) {
  testing::ScopedTimeZone tz("UTC");
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
      {"20240105T100000Z", 1704448800}, {"20240105T100000", 1704448800}, {"20240105", 1704412800},
      {"20240229", 1709164800},         {"20230229", std::nullopt},      {"20240105T240000", std::nullopt},
      {"2024015T100000Z", std::nullopt}, {"+2024105", std::nullopt},      {"20240105T1000", std::nullopt},
      {"20240105 100000", std::nullopt}, {"Z", std::nullopt},             {"", std::nullopt},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(parse_ics_start(value), want) << value;
}

}  // namespace
}  // namespace quorvel
