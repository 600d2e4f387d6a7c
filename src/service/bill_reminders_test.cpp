// Realistic sets of bills, as a user keeps them in one folder, through the dated-documents pass:
// which bills a paid document settles, what the dated list shows and which bills are reminded of.
// A wrong "paid" hides a bill the user must pay, so every set below holds a bill that must stay
// open, next to a paid document that names it too little or names another bill.
#include <gtest/gtest.h>

#include <algorithm>

#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/iso_date.h"
#include "service/dates_pass.h"
#include "support/app_fixture.h"
#include "support/service/recorded_notices.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

constexpr int64_t kNow = 1'799'582'400;  // 2027-01-10 12:00 UTC

using Names = std::vector<std::string>;

struct Document {
  const char* name;
  const char* text;
};

struct BillSet {
  const char* what;
  std::vector<Document> documents;
  Names open;      // bills still to pay afterwards
  size_t listed;   // records of the dated list, settled ones included
  Names reminded;  // bills reminded of (due within 30 days or overdue)
};

void PrintTo(const BillSet& set, std::ostream* out) { *out << set.what; }

class BillReminders : public ::testing::TestWithParam<BillSet> {
 protected:
  BillReminders() { fixture.clock.set(kNow); }

  void index(const Document& document) {
    const auto path = fixture.database.home().write(std::string("Documents/Bills/") + document.name, document.text);
    const std::string text = document.text;
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'txt', 'document', 'Invoice', ?3, 1, ?4, 1)",
                             path.string(), std::string(document.name), static_cast<int64_t>(text.size()), text)
                    .ok());
  }
  // The file names of the bills the notices remind of, in name order.
  Names reminded(const std::vector<std::string>& notices) const {
    Names names;
    for (const std::string& notice : notices) {
      const size_t action = notice.rfind("| show-date ");
      if (notice.starts_with("Marked") || action == std::string::npos) continue;
      names.push_back(fixture.database.texts("SELECT file_name FROM deadlines WHERE id = " +
                                             notice.substr(action + 12)).at(0));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const testing::ScopedTimeZone utc{"UTC"};
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  TextReadings readings;
};

TEST_P(BillReminders, APaymentSettlesOnlyTheBillItNamesAndEveryOpenBillIsListedAndReminded) {
  const BillSet& set = GetParam();
  for (const Document& document : set.documents) index(document);
  run_dates_pass(fixture.app, fixture.clock, readings);

  EXPECT_EQ(fixture.database.texts("SELECT file_name FROM deadlines WHERE kind = 'due' AND dismissed = 0 ORDER BY "
                                   "file_name"),
            set.open);
  auto listed = read_dated_documents(fixture.database.db(), local_today(fixture.clock),
                                     parse_iso_date("0001-01-01").value(), parse_iso_date("9999-12-31").value(), true, fixture.clock);
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->size(), set.listed);
  EXPECT_EQ(reminded(notices.take()), set.reminded);
}

const BillSet kBillSets[] = {
    {"a payment naming only the account settles no bill of it",
     {{"stromwerk-bill-january.txt",
       "Stromwerk Energie\nElectricity bill\nAccount No. 4455 6677\nBill To: Erika Muster\nDue date: 15.01.2027\n"
       "Total amount due: €80.00"},
      {"stromwerk-payment-confirmation.txt", "Stromwerk Energie\nAccount No. 4455 6677\nPayment successful"}},
     {"stromwerk-bill-january.txt"},
     1,
     {"stromwerk-bill-january.txt"}},
    {"last month's paid bill of the account",
     {{"volta-2026-12 paid.txt",
       "Volta Power\nCustomer No. 889-2201\nBill To: Sam Reed\nDue date: 20.12.2026\nTotal amount due: £41.20\nPAID"},
      {"volta-2027-01.txt",
       "Volta Power\nCustomer No. 889-2201\nBill To: Sam Reed\nDue date: 20.01.2027\nTotal amount due: £44.90"}},
     {"volta-2027-01.txt"},
     1,
     {"volta-2027-01.txt"}},
    {"a customer reference every bill carries, same amount each month",
     {{"brightwater-2026-12.txt",
       "Brightwater Utilities\nCustomer Reference No. 7781-2290\nBill To: Jo Hart\nDue date: 18.12.2026\n"
       "Total amount due: £52.10"},
      {"brightwater-2027-01.txt",
       "Brightwater Utilities\nCustomer Reference No. 7781-2290\nBill To: Jo Hart\nDue date: 18.01.2027\n"
       "Total amount due: £52.10"},
      {"brightwater-payment.txt",
       "Brightwater Utilities\nCustomer Reference No. 7781-2290\nDue date: 18.12.2026\nAmount paid: £52.10\n"
       "Payment received with thanks"}},
     {"brightwater-2027-01.txt"},
     2,
     {"brightwater-2027-01.txt"}},
    {"last year's paid renewal of the policy",
     {{"home-insurance-2026.txt",
       "Allsure Insurance\nHome insurance renewal\nPolicy No. HX-4471-22\nDue date: 05.02.2026\n"
       "Total amount due: £198.00\nStatus: Paid"},
      {"home-insurance-2027.txt",
       "Allsure Insurance\nHome insurance renewal\nPolicy No. HX-4471-22\nDue date: 05.02.2027\n"
       "Total amount due: £210.00"}},
     {"home-insurance-2027.txt"},
     1,
     {"home-insurance-2027.txt"}},
    {"last month's rent receipt of the tenancy, same rent",
     {{"flat3-rent-receipt-january.txt",
       "Harbour Lettings\nRent receipt\nRef No. FLAT3-T0042\nRent for January 2027\nAmount received: £950.00\nPAID"},
      {"flat3-rent-february.txt",
       "Harbour Lettings\nRent demand\nRef No. FLAT3-T0042\nRent for February 2027\nDue date: 01.02.2027\n"
       "Amount due: £950.00"}},
     {"flat3-rent-february.txt"},
     1,
     {"flat3-rent-february.txt"}},
    {"two policies of one insurer due the same day",
     {{"allsure-home.txt",
       "Allsure Insurance\nPolicy No. HOME-88121\nDue date: 01.02.2027\nTotal amount due: £210.00"},
      {"allsure-car.txt", "Allsure Insurance\nPolicy No. CAR-55120\nDue date: 01.02.2027\nTotal amount due: £320.00"},
      {"allsure-home-receipt.txt",
       "Allsure Insurance\nPolicy No. HOME-88121\nDue date: 01.02.2027\nTotal amount due: £210.00\nPAID"}},
     {"allsure-car.txt"},
     2,
     {"allsure-car.txt"}},
    {"two lines of one phone company, same day and amount",
     {{"skyline-line-a-paid.txt",
       "Skyline Mobile\nInvoice No. SK-88001\nDue date: 25.01.2027\nTotal amount due: £30.00\nStatus: Paid"},
      {"skyline-line-b.txt", "Skyline Mobile\nInvoice No. SK-88002\nDue date: 25.01.2027\nTotal amount due: £30.00"}},
     {"skyline-line-b.txt"},
     1,
     {"skyline-line-b.txt"}},
    {"a new bill that thanks for the last payment",
     {{"lumengas-2027-01.txt",
       "Lumen Gas\nInvoice No. LG-2027-0107\nYour last bill was paid on 12.12.2026, thank you.\n"
       "Due date: 25.01.2027\nAmount due: GBP 63.15"}},
     {"lumengas-2027-01.txt"},
     1,
     {"lumengas-2027-01.txt"}},
    {"repeated downloads of one name are different bills",
     {{"Stadtwerke_Abschlag_2027.txt",
       "Stadtwerke Nordstadt\nAbschlag Januar 2027\nVertragskonto 5512\nDue date: 20.01.2027\nAmount due: 64,00 €"},
      {"Stadtwerke_Abschlag_2027 (1).txt",
       "Stadtwerke Nordstadt\nAbschlag Februar 2027\nVertragskonto 5512\nDue date: 20.02.2027\nAmount due: 64,00 €"},
      {"Stadtwerke_Abschlag_2027 (2).txt",
       "Stadtwerke Nordstadt\nAbschlag März 2027\nVertragskonto 5512\nDue date: 20.03.2027\nAmount due: 64,00 €\n"
       "PAID"}},
     {"Stadtwerke_Abschlag_2027 (1).txt", "Stadtwerke_Abschlag_2027.txt"},
     2,
     {"Stadtwerke_Abschlag_2027.txt"}},
    {"bills of different vendors due the same day",
     {{"acme-hosting.txt", "Acme Hosting\nDue date: 20.01.2027\nAmount due: $12.00"},
      {"zentrova-cloud.txt", "Zentrova Cloud\nDue date: 20.01.2027\nAmount due: $30.00"},
      {"bravo-gym.txt", "Bravo Gym\nDue date: 20.01.2027\nAmount due: $45.00"}},
     {"acme-hosting.txt", "bravo-gym.txt", "zentrova-cloud.txt"},
     3,
     {"acme-hosting.txt", "bravo-gym.txt", "zentrova-cloud.txt"}},
    // The evidence that does name one bill still settles it.
    {"a paid copy with the bill's own number",
     {{"northwind-nw-1005.txt", "Northwind Ltd\nInvoice No. NW-1005\nDue date: 22.01.2027\nAmount due: £120.00"},
      {"northwind-nw-1005-paid.txt",
       "Northwind Ltd\nInvoice No. NW-1005\nDue date: 22.01.2027\nAmount due: £120.00\nPAID"}},
     {},
     1,
     {}},
    {"a payment naming the account and the bill's due date",
     {{"thames-water-2027-01.txt",
       "Thames Water\nAccount No. 3321 7788\nWater bill\nDue date: 22.01.2027\nTotal amount due: £40.10"},
      {"thames-water-payment.txt",
       "Thames Water\nAccount No. 3321 7788\nDue date: 22.01.2027\nAmount paid: £40.10\nPayment successful"}},
     {},
     1,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Sets, BillReminders, ::testing::ValuesIn(kBillSets),
                         [](const ::testing::TestParamInfo<BillSet>& info) { return "set" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvel
