// Settled bills are announced once: one by its name, several by their count.
#include "service/paid_bill_notices.h"

#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "support/service/recorded_notices.h"

namespace quorvel {
namespace {

// Follows the stored time through three announcements: a first with one bill, a repeat with none,
// and a later one with two.
TEST(PaidBillNotices, BillsPaidSinceTheLastAnnouncementOnce) {
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  fixture.clock.set(1'780'000'000);
  // The path is built from the name and so differs from paid_by, which makes the bill one settled
  // by another document. The row is already dismissed, and is announced all the same. A failed
  // ASSERT here leaves only the lambda, not the test.
  const auto paid = [&](const char* what, std::optional<std::string> amount, const char* paid_by, int64_t at) {
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, amount, paid_by, paid_at, dismissed, "
                             "created) VALUES ('/d/' || ?1, 'due', '2026-06-01', ?1, ?2, ?3, ?4, 1, 1)",
                             what, amount, paid_by, at)
                    .ok());
  };
  paid("Payment from Zentrova", std::string("₹1,200.00"), "/h/receipt.pdf", 1'779'990'000);
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, paid_by, paid_at, created) VALUES "
                           "('/h/self.pdf', 'due', '2026-06-01', 'Own', '/h/self.pdf', 1779990000, 1)")
                  .ok());  // settled by its own document: never announced
  announce_paid_bills(fixture.app, fixture.database.db(), fixture.clock);
  EXPECT_EQ(notices.take(), std::vector<std::string>{
                                "Marked received: Payment from Zentrova · ₹1,200.00 | A paid copy arrived "
                                "(/h/receipt.pdf), so there are no more reminders for it. Click to see it. | show-date 1"});
  // The clock hasn't moved, but the marker now stands at 1,780,000,000, and the bill was paid
  // 10,000 s before that.
  announce_paid_bills(fixture.app, fixture.database.db(), fixture.clock);
  EXPECT_TRUE(notices.take().empty());

  fixture.clock.set(1'780'100'000);
  // Paid 50,000 s and 60,000 s after the first announcement, so both fall past the marker. The
  // earlier payment stays out, hence 2 bills and not 3.
  paid("Water bill", std::nullopt, "/h/paid.pdf", 1'780'050'000);
  paid("Phone bill", std::nullopt, "/h/paid2.pdf", 1'780'060'000);
  announce_paid_bills(fixture.app, fixture.database.db(), fixture.clock);
  EXPECT_EQ(notices.take(), std::vector<std::string>{"Marked 2 bills paid | Paid copies of them arrived, so there are "
                                                     "no more reminders for those. Click to see them. | navigate bills"});
  // Without an amount the title ends at the name, with no " · " after it.
  const Notice one = paid_bills_notice({PaidBill{9, "Water bill", std::nullopt, "/h/paid.pdf"}});
  EXPECT_EQ(one.title, "Marked paid: Water bill");
}

}  // namespace
}  // namespace quorvel
