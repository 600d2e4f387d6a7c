#include "lifeadmin/refresh/stored_bill_readings.h"

#include <gtest/gtest.h>

#include "app/db/markers.h"
#include "lifeadmin/deadline_store.h"
#include "lifeadmin/refresh/refresh_deadlines.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_placeholders.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

constexpr int64_t kSettledBefore = 1'790'000'000;  // when the earlier version settled its bills
constexpr int64_t kNow = 1'800'000'000;

std::string electricity_bill(const std::string& month, const std::string& due) {
  return "Stromwerk Energie GmbH\nElectricity bill " + month + " 2027\nAccount No. 4455 6677\nInvoice No. SW-2027-" +
         month + "\nBill To: Erika Muster\nDue date: " + due + "\nTotal amount due: €80.00";
}

std::string northwind_invoice(const std::string& number, const std::string& due, const std::string& status = "") {
  return "TAX INVOICE\nNorthwind Ltd\nBill To: Jane Doe\nInvoice No: NW-" + number + "\nDue date " + due + "\n" + status +
         "Amount due: £1,200.00";
}

std::string tideway_bill(const std::string& month, const std::string& due) {
  return "Tideway Water\nAccount No. TW-8810\nWater bill " + month + " 2027\nDue date: " + due + "\nAmount due: £30.00";
}

// One row as the earlier version stored it, and as it must read once the new version opened it.
struct StoredBill {
  const char* what;
  std::string path;  // relative to the home
  const char* date;
  std::optional<std::string> text;  // indexed text; none once the document left the index
  std::optional<std::string> reference, amount, details;
  std::optional<std::string> paid_by;  // relative to the home
  std::string after;  // "reference | amount | dismissed | paid by | paid at | looks paid by"
};

class StoredBillReadings : public ::testing::TestWithParam<bool> {
 protected:
  StoredBillReadings() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  std::string at_home(const std::string& relative) const { return (fixture.home().home() / relative).string(); }
  void index(const std::string& relative, const std::string& text) {
    const fs::path path = fixture.home().write(relative, text);
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', ?3, 1, ?4, 1)",
                             path.string(), path.filename().string(), static_cast<int64_t>(text.size()), text)
                    .ok());
  }
  void store(const StoredBill& bill) {
    if (bill.text) index(bill.path, *bill.text);
    std::optional<std::string> paid_by;
    if (bill.paid_by) paid_by = at_home(*bill.paid_by);
    std::optional<int64_t> paid_at;
    if (paid_by) paid_at = kSettledBefore;
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created, reference, amount, details, "
                             "dismissed, paid_by, paid_at) VALUES (?1, 'due', ?2, 'Bill', 1, ?3, ?4, ?5, ?6, ?7, ?8)",
                             at_home(bill.path), bill.date, bill.reference, bill.amount, bill.details,
                             paid_by ? 1 : 0, paid_by, paid_at)
                    .ok());
  }

  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  testing::FakeCloudPlaceholders placeholders;
};

// A database as the earlier version left it: references read as the account number (or misread
// from the next word) and the settlements they made, settlements by a paid copy found by its name
// or due date, or by a copy that still states the amount due, a settlement by a paid copy since
// deleted, and amounts of documents since deleted. The earlier version may or may not have run its
// broad clearing of bills (the marker "references"). A settlement that no longer holds is undone
// and leaves no paid marks; where its document is still a sign of payment of the bill, the bill
// asks whether it is paid by it.
TEST_P(StoredBillReadings, CorrectSettlementsAndStoredValuesStayWrongSettlementsReopen) {
  const std::string settled = " | " + std::to_string(kSettledBefore) + " | -";
  const std::string payment = "Downloads/payment-confirmation.pdf";
  const std::string april_paid = "Documents/Bills/stromwerk-2027-04 paid.pdf";
  const std::string phone_paid = "Downloads/phone-bill-2025-4 paid.pdf";
  const std::string nw_paid = "Downloads/NW-1005 paid.pdf";
  const std::string tideway_paid = "Downloads/tideway-payment.pdf";
  const auto asks = [&](const std::string& document) { return " | 0 | - | - | " + at_home(document); };
  const std::string open = " | 0 | - | - | -";
  std::string cut_excerpt = "FitWorld Membership Invoice No. GYM-2027-0002 Due date 05/02/2027 Amount due €25.00";
  while (cut_excerpt.size() < 910) cut_excerpt += " Terms";  // 900 characters or more: cut when stored
  const std::vector<StoredBill> bills = {
      {"paid by the confirmation naming its invoice and amount", "Documents/Bills/stromwerk-2027-03.pdf",
       "2027-04-15", electricity_bill("03", "15/04/2027"), "Account No. 4455 6677", "€80", std::nullopt, payment,
       "Invoice No. SW-2027-03 | €80 | 1 | " + at_home(payment) + settled},
      {"settled by the same confirmation through the account number; its stamped copy still states the amount due",
       "Documents/Bills/stromwerk-2027-04.pdf", "2027-05-15", electricity_bill("04", "15/05/2027"),
       "Account No. 4455 6677", "€80", std::nullopt, payment, "Invoice No. SW-2027-04 | €80" + asks(april_paid)},
      {"settled through the account number by a confirmation since deleted", "Documents/Bills/stromwerk-2027-05.pdf",
       "2027-06-15", electricity_bill("05", "15/06/2027"), "Account No. 4455 6677", "€80", std::nullopt,
       "Downloads/old-confirmation.pdf", "Invoice No. SW-2027-05 | €80" + open},
      {"settled through the account number by a paid copy since deleted", "Documents/Bills/stromwerk-2027-06.pdf",
       "2027-07-15", electricity_bill("06", "15/07/2027"), "Account No. 4455 6677", "€80", std::nullopt,
       "Downloads/stromwerk-2027-06 paid.pdf", "Invoice No. SW-2027-06 | €80" + open},
      {"settled by the next month's paid copy", "Documents/phone-bill-2025-3.pdf", "2025-04-10",
       "Mobile phone invoice\nDue date: 10/04/2025\nAmount due: €25.00", std::nullopt, "€25", std::nullopt,
       phone_paid, "- | €25" + open},
      {"settled by a paid copy that names it only by its file name and due date", "Documents/phone-bill-2025-4.pdf",
       "2025-05-10", "Mobile phone invoice\nDue date: 10/05/2025\nAmount due: €25.00", std::nullopt, "€25",
       std::nullopt, phone_paid, "- | €25" + asks(phone_paid)},
      {"settled by a paid copy since deleted, its reference read as before", "Documents/water-2027-02.pdf",
       "2027-03-01", "Waterbedrijf Groningen\nWater bill\nInvoice No. W-7781\nDue date: 01/03/2027\nAmount due: €41.00",
       "Invoice No. W-7781", "€41", std::nullopt, "Downloads/water-2027-02 paid.pdf",
       "Invoice No. W-7781 | €41 | 1 | " + at_home("Downloads/water-2027-02 paid.pdf") + settled},
      {"deleted, its reference and amount cleared: read again from its whole excerpt", "Documents/gym-2027-01.pdf",
       "2027-01-05", std::nullopt, std::nullopt, std::nullopt,
       "FitWorld Membership Invoice No. GYM-2027-0001 Due date 05/01/2027 Amount due €25.00", std::nullopt,
       "Invoice No. GYM-2027-0001 | €25" + open},
      {"deleted, cleared, and its excerpt cut: nothing read from it", "Documents/gym-2027-02.pdf", "2027-02-05",
       std::nullopt, std::nullopt, std::nullopt, cut_excerpt, std::nullopt, "- | -" + open},
      {"deleted, stored values kept", "Documents/insurance.pdf", "2027-02-01", std::nullopt, "Policy No. P-77-2026",
       "€310", std::nullopt, std::nullopt, "Policy No. P-77-2026 | €310" + open},
      {"misread reference, settled by another invoice's paid copy", "Documents/NW-1001.pdf", "2026-07-01",
       northwind_invoice("1001", "01/07/2026"), "Invoice No. rthwind", "£120", std::nullopt, nw_paid,
       "Invoice No. NW-1001 | £1,200" + open},
      {"misread reference, settled by its stamped copy that still states the amount due", "Documents/NW-1005.pdf",
       "2026-07-05", northwind_invoice("1005", "05/07/2026"), "Invoice No. rthwind", "£120", std::nullopt, nw_paid,
       "Invoice No. NW-1005 | £1,200" + asks(nw_paid)},
      {"the earlier of two months one payment settled keeps it", "Documents/Bills/tideway-2027-02.pdf", "2027-02-20",
       tideway_bill("February", "20/02/2027"), "Account No. TW-8810", "£30", std::nullopt, tideway_paid,
       "Account No. TW-8810 | £30 | 1 | " + at_home(tideway_paid) + settled},
      {"the later of two months one payment settled asks", "Documents/Bills/tideway-2027-03.pdf", "2027-03-20",
       tideway_bill("March", "20/03/2027"), "Account No. TW-8810", "£30", std::nullopt, tideway_paid,
       "Account No. TW-8810 | £30" + asks(tideway_paid)},
  };
  for (const StoredBill& bill : bills) store(bill);
  index(tideway_paid, "Payment confirmation\nPayee: Tideway Water\nAccount No. TW-8810\nAmount paid: £30.00\nThank you.");
  index(payment, "Stromwerk Energie GmbH\nPayment confirmation\nAccount No. 4455 6677\nInvoice No. SW-2027-03\n"
                 "Payment received with thanks. Amount €80.00");
  index(april_paid, electricity_bill("04", "15/05/2027") + "\nStatus: Paid");
  index(phone_paid, "Mobile phone invoice\nDue date: 10/05/2025\nStatus: Paid");
  index(nw_paid, northwind_invoice("1005", "05/07/2026", "Status: PAID\n"));
  const Database& db = fixture.db();
  ASSERT_TRUE(save_setting_value(db, "paid_notice_last", std::to_string(kSettledBefore + 60)).ok());
  if (GetParam()) {
    ASSERT_TRUE(save_setting_value(db, "references", "2").ok());
  } else {
    ASSERT_TRUE(delete_settings_value(db, "references").ok());
  }

  fixture.reopen();
  TextReadings readings;
  auto open_rows = refresh_deadlines_from_index(fixture.db(), clock, placeholders, readings);
  ASSERT_TRUE(open_rows.ok()) << open_rows.error().message;

  const auto after = fixture.texts(
      "SELECT COALESCE(reference, '-') || ' | ' || COALESCE(amount, '-') || ' | ' || dismissed || ' | ' || "
      "COALESCE(paid_by, '-') || ' | ' || COALESCE(paid_at, '-') || ' | ' || COALESCE(looks_paid_by, '-') FROM "
      "deadlines ORDER BY id");
  // The stamped copies carry their bills' numbers and due dates: they are the same bills and add
  // no row of their own.
  ASSERT_EQ(after.size(), bills.size());
  for (size_t i = 0; i < bills.size(); ++i) EXPECT_EQ(after[i], bills[i].after) << bills[i].what;
  // Nothing was settled anew, so nothing is news.
  auto announced = bills_paid_since(fixture.db(), kSettledBefore + 60);
  ASSERT_TRUE(announced.ok());
  EXPECT_TRUE(announced->empty());
  EXPECT_EQ(*settings_value(fixture.db(), "bill_readings"), std::optional<std::string>("5"));
}

INSTANTIATE_TEST_SUITE_P(EarlierVersions, StoredBillReadings, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AfterTheBroadClearing" : "BeforeIt";
                         });

// Once done, values stored later are never read again by it: a user's own dismissal of a bill
// and a reference written since stay as they are.
TEST(StoredBillReadingsOnce, RunsOncePerDatabase) {
  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  const std::vector<std::pair<std::string, std::optional<std::string>>> texts = {
      {"/h/bill.pdf", std::string("Invoice No. INV-2027-0001\nDue date: 01/02/2027")}};
  ASSERT_TRUE(fixture.db()
                  .exec("INSERT INTO deadlines (path, kind, date, what, created, reference) VALUES "
                        "('/h/bill.pdf', 'due', '2027-02-01', 'Bill', 1, 'Account No. 1234 5678')")
                  .ok());
  ASSERT_TRUE(reread_stored_bills(fixture.db(), texts, clock).ok());
  EXPECT_EQ(fixture.texts("SELECT reference FROM deadlines"), std::vector<std::string>{"Invoice No. INV-2027-0001"});
  ASSERT_TRUE(fixture.db().exec("UPDATE deadlines SET reference = 'Ref No. 12-34'").ok());
  ASSERT_TRUE(reread_stored_bills(fixture.db(), texts, clock).ok());
  EXPECT_EQ(fixture.texts("SELECT reference FROM deadlines"), std::vector<std::string>{"Ref No. 12-34"});
}

}  // namespace
}  // namespace quorvel
