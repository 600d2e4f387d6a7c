/*
 * Checks how a document that speaks of a payment changes the deadlines table, from its text
 * through the record reader and the settling rules to the updated rows. A test stores bills with
 * add_due or plain SQL, passes a document's text to settle, and compares rows() with one expected
 * line per bill. The clock starts at kNow, so paid_at can be compared exactly. Database and cache
 * of open bills last for a whole test, so several settle calls in a row behave like one pass over
 * several documents.
 */
#include "lifeadmin/dates/settle_bills.h"

#include <gtest/gtest.h>

#include "lifeadmin/dates/document_record_reader.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

constexpr int64_t kNow = 1'780'000'000;  // 2026-05-28

class SettleBills : public ::testing::Test {
 protected:
  // Leaves dismissed, paid_by, paid_at and looks_paid_by to the table's defaults, which make the
  // row an open bill. A failed ASSERT_TRUE returns from this helper only, and the test goes on.
  void add_due(const std::string& path, const std::string& date, const std::optional<std::string>& reference = {},
               const std::optional<std::string>& amount = {}) {
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created, reference, amount) "
                             "VALUES (?1, 'due', ?2, 'Bill', 1, ?3, ?4)",
                             path, date, reference, amount)
                    .ok());
  }
  // "path dismissed paid_by paid_at looks_paid_by" for every row, in id order.
  std::vector<std::string> rows() const {
    // In SQL, text joined with NULL is NULL, so without COALESCE one unset column would lose the
    // whole line.
    return fixture.texts(
        "SELECT path || ' ' || dismissed || ' ' || COALESCE(paid_by, '-') || ' ' || COALESCE(paid_at, '-') || ' ' || "
        "COALESCE(looks_paid_by, '-') FROM deadlines ORDER BY id");
  }
  Status settle(const std::string& path, const std::string& text, std::vector<DetectedDate>& items) {
    const DocumentRecord record = read_document_record(path, text, items, clock);
    // A text without a sign of payment ends here with success and no write, so a test that expects
    // a change or an error needs such a sign in its text.
    if (!may_settle(record)) return {};
    return settle_bills_paid_by(fixture.db(), path, record, items, clock, open_bills);
  }
  static DetectedDate due(int day) {
    return {"Bill", std::nullopt, CalendarDate{std::chrono::year(2026), std::chrono::August, std::chrono::day(day)},
            DateKind::due};
  }

  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  // Its changes_seen starts at -1, which no change count equals, so the first call of a test reads
  // the rows.
  OpenBillCache open_bills;
};

TEST_F(SettleBills, APaidReceiptSettlesItsOwnRowsAndTheBillItPaysAndAsksAboutTheOneItNamesTooLittle) {
  add_due("/h/receipt-0815.pdf", "2026-08-15");                                         // its own row
  add_due("/h/a.pdf", "2026-08-15", std::string("INVOICE No. 12345678"), "£61.30");      // number and amount
  add_due("/h/b.pdf", "2026-08-15", std::string("Account No. 4455 6677"));              // a number, no amount
  add_due("/h/c.pdf", "2026-08-15", std::string("Invoice No. 99999999"), "£61.30");      // another invoice
  add_due("/h/receipt-0815 (1).pdf", "2026-08-15", std::nullopt, "£20.00");             // its name, another amount
  const std::string text =
      "Acme Traders\nPayment receipt\nInvoice No. 1234 5678\nAccount No. 4455 6677\nAmount paid: £61.30\n"
      "Thank you for your payment.";
  std::vector<DetectedDate> items{due(15), {"Warranty", std::nullopt, due(20).date, DateKind::warranty}};

  ASSERT_TRUE(settle("/h/receipt-0815.pdf", text, items).ok());

  const std::string by = " 1 /h/receipt-0815.pdf " + std::to_string(kNow) + " -";
  EXPECT_EQ(rows(), (std::vector<std::string>{"/h/receipt-0815.pdf" + by, "/h/a.pdf" + by,
                                              "/h/b.pdf 0 - - /h/receipt-0815.pdf", "/h/c.pdf 0 - - -",
                                              "/h/receipt-0815 (1).pdf 0 - - -"}));
  ASSERT_EQ(items.size(), 1u);  // the due item is gone, the warranty stays
  EXPECT_EQ(items[0].kind, DateKind::warranty);
}

TEST_F(SettleBills, ABillKeptOpenForADocumentIsNotAskedAgainByIt) {
  add_due("/h/bill.pdf", "2026-08-15", std::string("Account No. 4455 6677"));
  std::vector<DetectedDate> items;
  ASSERT_TRUE(settle("/h/confirmation.pdf", "Account No. 4455 6677\nPayment successful", items).ok());
  // Puts the tables in the state of a bill kept open: the kept_open row blocks kAskRow for this
  // document alone, and the cleared looks_paid_by lets another document ask.
  ASSERT_TRUE(fixture.db()
                  .exec("INSERT INTO kept_open (deadline_id, document) SELECT id, looks_paid_by FROM deadlines; "
                        "UPDATE deadlines SET looks_paid_by = NULL")
                  .ok());
  ASSERT_TRUE(settle("/h/confirmation.pdf", "Account No. 4455 6677\nPayment successful", items).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/bill.pdf 0 - - -"});
  ASSERT_TRUE(settle("/h/other confirmation.pdf", "Account No. 4455 6677\nPayment successful", items).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/bill.pdf 0 - - /h/other confirmation.pdf"});
}

TEST_F(SettleBills, AStampedBillThatStatesItsAmountDueAsksAboutItself) {
  std::vector<DetectedDate> items{due(15)};
  const std::string text = "Invoice No. NW-1005\nAmount due: £120.00\nPAID";
  const DocumentRecord record = read_document_record("/h/nw-1005.pdf", text, items, clock);
  add_due("/h/nw-1005.pdf", "2026-08-15");
  // The £120.00 still due keeps the document from counting as paid, and the loop over open bills
  // skips its own path, so this call changes no row. The question comes from ask_about_own_bills,
  // which needs the row stored first.
  ASSERT_TRUE(settle("/h/nw-1005.pdf", text, items).ok());
  ASSERT_TRUE(ask_about_own_bills(fixture.db(), "/h/nw-1005.pdf", record, clock).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/nw-1005.pdf 0 - - /h/nw-1005.pdf"});
  EXPECT_EQ(items.size(), 1u);  // not paid: its bill stays
}

// A bill that was paid once and opened again is settled again with the time of this pass, so that
// it is announced.
TEST_F(SettleBills, ABillSettledAgainGetsTheTimeOfThePass) {
  ASSERT_TRUE(fixture.db()
                  .exec("INSERT INTO deadlines (path, kind, date, what, created, reference, amount, paid_at) VALUES "
                        "('/h/april.pdf', 'due', '2027-05-15', 'Bill', 1, 'Invoice No. SW-2027-0412', '£45', 500)")
                  .ok());
  std::vector<DetectedDate> items;
  // £45 and £45.00 are the same number of cents, so the amounts match, and kSettleRow overwrites
  // the old paid_at of 500.
  ASSERT_TRUE(settle("/h/april paid.pdf", "Invoice No. SW-2027-0412\nTotal: £45.00\nPAID", items).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/april.pdf 1 /h/april paid.pdf " + std::to_string(kNow) + " -"});
}

TEST_F(SettleBills, ADatabaseErrorEndsTheCall) {
  ASSERT_TRUE(fixture.db().exec("DROP TABLE deadlines").ok());
  std::vector<DetectedDate> items{due(15)};
  EXPECT_FALSE(settle("/h/r.pdf", "Status: Paid", items).ok());
  // The error returns before the step that erases due items, so the list is unchanged.
  EXPECT_EQ(items.size(), 1u);
}

}  // namespace
}  // namespace quorvel
