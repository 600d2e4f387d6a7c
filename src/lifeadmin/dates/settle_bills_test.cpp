#include "lifeadmin/dates/settle_bills.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

constexpr int64_t kNow = 1'780'000'000;

class SettleBills : public ::testing::Test {
 protected:
  void add_due(const std::string& path, const std::string& date, const std::optional<std::string>& reference = {},
               const std::optional<std::string>& party = {}, const std::optional<std::string>& file_name = {}) {
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created, reference, party, file_name) "
                             "VALUES (?1, 'due', ?2, 'Bill', 1, ?3, ?4, ?5)",
                             path, date, reference, party, file_name)
                    .ok());
  }
  // "path dismissed paid_by paid_at" for every row, in id order.
  std::vector<std::string> rows() const {
    return fixture.texts(
        "SELECT path || ' ' || dismissed || ' ' || COALESCE(paid_by, '-') || ' ' || COALESCE(paid_at, '-') FROM "
        "deadlines ORDER BY id");
  }
  Status settle(const std::string& path, const std::string& text, std::vector<DetectedDate>& items) {
    const auto evidence = paid_document_evidence(path, text, items);
    if (!evidence) return {};  // not paid: nothing to settle
    return settle_bills_paid_by(fixture.db(), path, *evidence, items, clock, open_bills);
  }
  static DetectedDate due(int day) {
    return {"Bill", std::nullopt, CalendarDate{std::chrono::year(2026), std::chrono::August, std::chrono::day(day)},
            DateKind::due};
  }

  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  OpenBillCache open_bills;
};

TEST_F(SettleBills, APaidDocumentSettlesItsOwnRowsAndTheBillsItBelongsTo) {
  add_due("/h/Receipt_2026_0815.pdf", "2026-08-15");                           // its own row
  add_due("/h/a.pdf", "2026-01-01", std::string("INVOICE No. 12345678"));      // its own number
  add_due("/h/b.pdf", "2026-08-15", std::nullopt, std::string("ACME TRADERS"));  // same party and due date
  add_due("/h/c.pdf", "2026-09-01", std::nullopt, std::string("Acme Traders"));  // same party, other date
  add_due("/h/Receipt_2026_0815 (1).pdf", "2026-08-15");                        // a copy by its name
  add_due("/moved/x.pdf", "2026-08-15", std::nullopt, std::nullopt, std::string("receipt_2026_0815-paid.pdf"));
  add_due("/h/Receipt_2026_0815 (2).pdf", "2026-02-02");  // same name, another due date: another bill
  add_due("/h/d.pdf", "2026-01-01", std::string("Bill No. 12345678"));  // another label
  const std::string text =
      "Acme Traders\n12 Main Road\nBill To: Bob\nInvoice No. 1234 5678\nPayment received with thanks";
  std::vector<DetectedDate> items{due(15), {"Warranty", std::nullopt, due(20).date, DateKind::warranty}};

  ASSERT_TRUE(settle("/h/Receipt_2026_0815.pdf", text, items).ok());

  const std::string by = " 1 /h/Receipt_2026_0815.pdf " + std::to_string(kNow);
  EXPECT_EQ(rows(), (std::vector<std::string>{"/h/Receipt_2026_0815.pdf" + by, "/h/a.pdf" + by, "/h/b.pdf" + by,
                                              "/h/c.pdf 0 - -", "/h/Receipt_2026_0815 (1).pdf" + by,
                                              "/moved/x.pdf" + by, "/h/Receipt_2026_0815 (2).pdf 0 - -",
                                              "/h/d.pdf 0 - -"}));
  ASSERT_EQ(items.size(), 1u);  // the due item is gone, the warranty stays
  EXPECT_EQ(items[0].kind, DateKind::warranty);
}

TEST_F(SettleBills, AnUnpaidDocumentChangesNothingAndSettledRowsStaySettled) {
  add_due("/h/bill_4242.pdf", "2026-08-15");
  std::vector<DetectedDate> items{due(15)};
  ASSERT_TRUE(settle("/h/bill_4242.pdf", "Amount due ₹500", items).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/bill_4242.pdf 0 - -"});
  EXPECT_EQ(items.size(), 1u);

  ASSERT_TRUE(settle("/h/bill_4242-paid.pdf", "Status: Paid", items).ok());
  clock.advance(60);
  ASSERT_TRUE(settle("/h/bill_4242-paid.pdf", "Status: Unpaid", items).ok());
  ASSERT_TRUE(settle("/h/bill_4242 (2).pdf", "PAID", items).ok());  // already settled: not stamped again
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/bill_4242.pdf 1 /h/bill_4242-paid.pdf " + std::to_string(kNow)});
}

// A payment settles the bill whose own number it names. A number that many bills carry (account,
// policy, card) settles one only together with its due date, amount or month, and never when the
// payment names another number under the same label.
TEST(SettleBillsByReference, TheBillsOwnNumberOrASharedNumberWithASecondFact) {
  struct Bill {
    std::string path, reference;
    std::optional<std::string> amount{};
  };
  struct Case {
    const char* what;
    std::vector<Bill> bills;  // all due on 2027-04-15
    const char* payment;
    bool names_due_date;  // the payment states the due date 2027-04-15
    std::vector<std::string> settled;
  };
  const Case cases[] = {
      {"own invoice numbers",
       {{"/h/march.pdf", "Invoice No. SW-2027-0311"}, {"/h/april.pdf", "Invoice No. SW-2027-0412"}},
       "Payment received with thanks\nAccount No. 4455 6677\nInvoice No. SW-2027-0311",
       false,
       {"/h/march.pdf"}},
      {"an account number alone",
       {{"/h/march.pdf", "Account No. 4455 6677"}},
       "Payment received with thanks\nAccount No. 4455 6677",
       false,
       {}},
      {"an account number and the due date",
       {{"/h/march.pdf", "Account No. 4455 6677"}},
       "Payment received with thanks\nAccount No. 4455 6677",
       true,
       {"/h/march.pdf"}},
      {"an account number and the amount",
       {{"/h/march.pdf", "Account No. 4455 6677", "€80"}, {"/h/april.pdf", "Account No. 4455 6677", "€95"}},
       "Payment received with thanks\nAccount No. 4455 6677\nTotal amount: €80.00",
       false,
       {"/h/march.pdf"}},
      {"a reference and the one month both are about",
       {{"/h/january.pdf", "Ref No. FLAT3-T0042"}},
       "Rent for January 2027\nRef No. FLAT3-T0042\nPAID",
       false,
       {"/h/january.pdf"}},
      {"another policy of the same insurer, same day",
       {{"/h/car.pdf", "Policy No. CAR-55120"}},
       "Policy No. HOME-88121\nStatus: Paid",
       true,
       {}},
      {"a payment naming a document and a card",
       {{"/h/card.pdf", "Card No. XXXX 1234"}},
       "Payment successful\nOrder No. 55-1200\nCard No. XXXX 1234",
       false,
       {}},
  };
  for (const Case& c : cases) {
    TestDatabase fixture;
    for (const Bill& bill : c.bills) {
      ASSERT_TRUE(fixture.db()
                      .execute("INSERT INTO deadlines (path, kind, date, what, created, reference, amount, details) "
                               "VALUES (?1, 'due', '2027-04-15', 'Bill', 1, ?2, ?3, ?4)",
                               bill.path, bill.reference, bill.amount,
                               bill.path == "/h/january.pdf" ? std::optional<std::string>("Rent for January 2027")
                                                             : std::nullopt)
                      .ok());
    }
    testing::FakeClock clock{kNow};
    OpenBillCache open_bills;
    std::vector<DetectedDate> items;
    if (c.names_due_date) {
      items.push_back({"Bill", std::nullopt, CalendarDate{std::chrono::year(2027), std::chrono::April, std::chrono::day(15)},
                       DateKind::due});
    }
    const auto evidence = paid_document_evidence("/h/confirmation.pdf", c.payment, items);
    ASSERT_TRUE(evidence) << c.what;
    ASSERT_TRUE(settle_bills_paid_by(fixture.db(), "/h/confirmation.pdf", *evidence, items, clock, open_bills).ok());
    EXPECT_EQ(fixture.texts("SELECT path FROM deadlines WHERE dismissed = 1 ORDER BY id"), c.settled) << c.what;
  }
}

// A bill that was paid once and opened again is settled again with the time of this pass, so that
// it is announced.
TEST_F(SettleBills, ABillSettledAgainGetsTheTimeOfThePass) {
  ASSERT_TRUE(fixture.db()
                  .exec("INSERT INTO deadlines (path, kind, date, what, created, reference, paid_at) VALUES "
                        "('/h/april.pdf', 'due', '2027-05-15', 'Bill', 1, 'Invoice No. SW-2027-0412', 500)")
                  .ok());
  std::vector<DetectedDate> items;
  ASSERT_TRUE(settle("/h/april paid.pdf", "Invoice No. SW-2027-0412\nStatus: Paid", items).ok());
  EXPECT_EQ(rows(), std::vector<std::string>{"/h/april.pdf 1 /h/april paid.pdf " + std::to_string(kNow)});
}

TEST_F(SettleBills, ADatabaseErrorEndsTheCall) {
  ASSERT_TRUE(fixture.db().exec("DROP TABLE deadlines").ok());
  std::vector<DetectedDate> items{due(15)};
  EXPECT_FALSE(settle("/h/r.pdf", "Status: Paid", items).ok());
  EXPECT_EQ(items.size(), 1u);
}

}  // namespace
}  // namespace quorvel
