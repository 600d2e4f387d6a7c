// Reminder marks and texts: which mark a date earns, which recorded marks cover it, what the row
// holds afterwards and what the notice says. The kill test of the pass is in tests/e2e.
#include "service/date_reminders.h"

#include <gtest/gtest.h>

#include <map>

#include "support/app_fixture.h"
#include "support/service/recorded_notices.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

constexpr int64_t kNow = 1'780'000'000;  // 2026-05-28 in UTC

TEST(DateReminders, MarksAreSentOnceAndANearerMarkCoversAFartherOne) {
  const testing::ScopedTimeZone utc("UTC");
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  fixture.clock.set(kNow);
  const CalendarDate today = local_today(fixture.clock);
  const auto bill = fixture.database.home().write("Documents/bill.pdf", "x");
  struct Case {
    int days_left;
    const char* kind;
    const char* recorded;
    const char* after;  // the row's marks after the pass; a mark was sent when they changed
  };
  // "T" stands for today's date in the marks: the day each mark was sent for.
  const Case cases[] = {
      {5, "due", "", "7@T,"},
      {4, "due", "7,", "7,"},  // the next day: nothing more (a mark without its day still counts)
      {1, "due", "7@T,", "7@T,1@T,"},
      {0, "due", "7,1,", "7,1,0@T,"},  // on the day itself
      {3, "due", "", "7@T,"},          // first seen 3 days ahead: no 30-day reminder follows
      {20, "renewal", "", "30@T,"},
      {6, "renewal", "30,", "30,7@T,"},  // a 7-day reminder after a 30-day one is sent
      {6, "expiry", "1,", "1,"},         // ... after a 1-day one never
      {31, "due", "", ""},
      {-1, "warranty", "", ""},  // a warranty that ended gets no reminder
      {-3, "expiry", "0,", "0,"},
      {-1, "due", "0,", "0,-1@T,"},  // overdue marks are covered only by themselves
      {-6, "due", "0,-1,", "0,-1,"},
      {-7, "due", "0,-1,", "0,-1,-7@T,"},
      {-13, "renewal", "", "-7@T,"},
      {2, "due", "x,,7", "x,,7"},  // pieces that are not numbers are ignored
      // Sent for a day still to come by a clock that ran ahead: today's reminder still goes.
      {1, "due", "1@2099-01-01,", "1@2099-01-01,1@T,"},
      {1, "due", "1@someday,", "1@someday,1@T,"},
  };
  const auto with_today = [&](std::string marks) {
    for (size_t at = marks.find("@T"); at != std::string::npos; at = marks.find("@T", at)) {
      marks.replace(at + 1, 1, format_iso_date(today));
    }
    return marks;
  };
  std::map<int64_t, const Case*> rows;
  int n = 0;
  for (const Case& c : cases) {
    const CalendarDate date = std::chrono::sys_days(today) + std::chrono::days(c.days_left);
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, reminded, created) VALUES (?1, ?2, ?3, "
                             "'Bill ' || ?4, ?5, 1)",
                             bill.string() + "#" + std::to_string(++n), c.kind, format_iso_date(date), n, with_today(c.recorded))
                    .ok());
    rows[fixture.database.db().last_insert_rowid()] = &c;
  }
  send_date_reminders(fixture.app, today, fixture.clock);
  const std::vector<std::string> sent = notices.take();
  for (const auto& [id, c] : rows) {
    const auto after = fixture.database.texts("SELECT reminded FROM deadlines WHERE id = " + std::to_string(id));
    EXPECT_EQ(after, std::vector<std::string>{with_today(c->after)}) << c->days_left << " " << c->kind << " " << c->recorded;
    const bool notified = std::any_of(sent.begin(), sent.end(), [&](const std::string& text) {
      return text.ends_with("| show-date " + std::to_string(id));
    });
    EXPECT_EQ(notified, std::string(c->after) != c->recorded) << c->days_left << " " << c->kind << " " << c->recorded;
  }
  send_date_reminders(fixture.app, today, fixture.clock);
  EXPECT_TRUE(notices.take().empty());  // the same day again: every mark is recorded
}

TEST(DateReminders, NoticeSaysWhetherTheDocumentIsStillThere) {
  DatedDocument bill;
  bill.id = 4;
  bill.name = "bill.pdf";
  bill.kind = DateKind::due;
  bill.what = "Electricity bill";
  bill.daysLeft = 5;
  const auto text = [](const DatedDocument& d) {
    const Notice n = reminder_notice(d);
    return testing::notice_text(n.title, n.body, n.action);
  };
  EXPECT_EQ(text(bill), "Electricity bill is due in 5 days | bill.pdf — click to see it | show-date 4");
  bill.amount = "₹500.00";
  bill.daysLeft = -2;
  EXPECT_EQ(text(bill),
            "Electricity bill was due 2 days ago · ₹500.00 | bill.pdf — click to mark it paid or open it | show-date 4");
  bill.missing = true;
  EXPECT_EQ(reminder_notice(bill).body, "bill.pdf is no longer there — Quorvel kept its details. Click to see them.");
  bill.reference = "INV-7";
  EXPECT_EQ(reminder_notice(bill).body, "INV-7 — the document is gone, but Quorvel kept its details. Click to see them.");
  bill.party = "Zentrova Power";
  EXPECT_EQ(reminder_notice(bill).body,
            "Zentrova Power · INV-7 — the document is gone, but Quorvel kept its details. Click to see them.");
}

}  // namespace
}  // namespace quorvel
