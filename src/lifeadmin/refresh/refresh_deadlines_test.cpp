#include "lifeadmin/refresh/refresh_deadlines.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "lifeadmin/moved/deadline_fingerprint.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "lifeadmin/refresh/life_admin.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_placeholders.h"
#include "support/test_database.h"
#include "understand/extract/finish_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

constexpr int64_t kNow = 1'780'000'000;  // 2026-05-28 in UTC
constexpr const char* kSalesInvoice = "Zen Labs\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road\nDue date 20/06/2026";

class DeadlineRefresh : public ::testing::Test {
 protected:
  DeadlineRefresh() {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  const Database& db() const { return fixture.db(); }
  const fs::path& home() const { return fixture.home().home(); }
  // Writes the document and indexes it with its text.
  fs::path index(const std::string& relative, const std::string& text) {
    const fs::path path = fixture.home().write(relative, text);
    EXPECT_TRUE(db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', ?3, 1, ?4, 1)",
                             path.string(), path.filename().string(), static_cast<int64_t>(text.size()), text)
                    .ok());
    return path;
  }
  int64_t refresh() {
    auto open = refresh_deadlines_from_index(db(), clock, placeholders, readings);
    EXPECT_TRUE(open.ok()) << (open ? "" : open.error().message);
    return open ? *open : -1;
  }
  std::vector<std::string> rows(const std::string& columns = "path || ' ' || kind || ' ' || date || ' ' || what") {
    return fixture.texts("SELECT " + columns + " FROM deadlines ORDER BY id");
  }

  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  testing::FakeCloudPlaceholders placeholders;
  TextReadings readings;  // kept from pass to pass, as the callers keep theirs
};

TEST_F(DeadlineRefresh, AnIndexWithoutTextsChangesNothing) {
  ASSERT_TRUE(db().exec("INSERT INTO deadlines (path, kind, date, what, created) VALUES ('/x', 'due', "
                        "'2026-06-01', 'Bill', 1)")
                  .ok());
  ASSERT_TRUE(db().exec("INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) VALUES "
                        "('/y.pdf', 'y.pdf', 'pdf', 'pdf', 'Invoice', 1, 1, 1)")
                  .ok());
  EXPECT_EQ(refresh(), 1);
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(DeadlineRefresh, KnownAmountsStayAndLabelsFollowTheLatestReading) {
  const fs::path bill = index("Downloads/bill.pdf", "Due date 15/06/2026\nAmount due: ₹500.00");
  EXPECT_EQ(refresh(), 1);
  EXPECT_EQ(rows("what || ' ' || amount || ' ' || file_name || ' ' || details"),
            std::vector<std::string>{"Bill ₹500 bill.pdf Due date 15/06/2026 Amount due: ₹500.00"});
  ASSERT_TRUE(db().execute("UPDATE files SET text = ?1", std::string("Electricity bill. Due date 15/06/2026. "
                                                                      "Amount due: ₹900.00"))
                  .ok());
  refresh();
  EXPECT_EQ(rows("what || ' ' || amount"), std::vector<std::string>{"Electricity bill ₹500"});
  (void)bill;
}

TEST_F(DeadlineRefresh, AMovedDocumentKeepsItsRowAndACopyAddsNone) {
  const std::string text = "Due date 15/06/2026";
  const fs::path first = index("Downloads/bill.pdf", text);
  refresh();
  ASSERT_EQ(rows("fingerprint IS NOT NULL").front(), "1");
  ASSERT_TRUE(db().execute("UPDATE deadlines SET missing_since = 5").ok());

  // A copy at a second path while the first still exists adds no row.
  const fs::path copy = index("Documents/copy.pdf", text);
  refresh();
  EXPECT_EQ(rows("path"), std::vector<std::string>{first.string()});

  // Moved: the one row follows the document.
  const fs::path moved = home() / "Bills/bill.pdf";
  fs::create_directories(moved.parent_path());
  fs::rename(first, moved);
  ASSERT_TRUE(db().execute("UPDATE files SET path = ?1 WHERE path = ?2", moved.string(), first.string()).ok());
  fs::remove(copy);
  ASSERT_TRUE(db().execute("DELETE FROM files WHERE path = ?1", copy.string()).ok());
  refresh();
  EXPECT_EQ(rows("path || ' ' || COALESCE(missing_since, '-')"), std::vector<std::string>{moved.string() + " -"});
}

TEST_F(DeadlineRefresh, ADismissedRowIsNotReinserted) {
  index("bill.pdf", "Due date 15/06/2026");
  refresh();
  ASSERT_TRUE(db().exec("UPDATE deadlines SET dismissed = 1").ok());
  EXPECT_EQ(refresh(), 0);
  EXPECT_EQ(rows("dismissed"), std::vector<std::string>{"1"});
}

TEST_F(DeadlineRefresh, FingerprintsAreFilledTwoHundredAPass) {
  for (int i = 0; i < 250; ++i) {
    const fs::path file = fixture.home().write("f/" + std::to_string(i) + ".pdf", std::to_string(i));
    ASSERT_TRUE(db().execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', "
                             "'2026-06-01', 'Bill', 1)",
                             file.string())
                    .ok());
  }
  refresh();
  EXPECT_EQ(fixture.texts("SELECT COUNT(*) FROM deadlines WHERE fingerprint IS NULL"), std::vector<std::string>{"50"});
  refresh();
  EXPECT_EQ(fixture.texts("SELECT COUNT(*) FROM deadlines WHERE fingerprint IS NULL"), std::vector<std::string>{"0"});
}

// One of eight invoices of the same issuer, each with its own number and due date.
std::string northwind_invoice(int n, const std::string& status = "") {
  const std::string number = std::to_string(1000 + n);
  return "TAX INVOICE\nNorthwind Ltd\n4 Harbour Road, Leeds\nBill To: Jane Doe\nInvoice No: NW-" + number +
         "\nDue date 0" + std::to_string(n) + "/07/2026\n" + status + "Amount due: £120.00";
}

TEST_F(DeadlineRefresh, APaymentSettlesOnlyTheInvoiceWithItsOwnNumberAndAmount) {
  std::vector<std::string> open;
  for (int n = 1; n <= 8; ++n) {
    index("Bills/northwind-" + std::to_string(1000 + n) + ".pdf", northwind_invoice(n));
    open.push_back("Invoice No. NW-" + std::to_string(1000 + n) + " 0 -");
  }
  EXPECT_EQ(refresh(), 8);

  const fs::path paid = index("Downloads/Payment confirmation.pdf",
                              "Northwind Ltd\nPayment receipt\nInvoice No: NW-1005\nAmount paid: £120.00\nStatus: PAID");
  EXPECT_EQ(refresh(), 7);
  open[4] = "Invoice No. NW-1005 1 " + paid.string();
  EXPECT_EQ(rows("reference || ' ' || dismissed || ' ' || COALESCE(paid_by, '-')"), open);
}

// A month's electricity bill as the supplier sends it: the account number on every bill, then
// the bill's own invoice number.
std::string electricity_bill(const std::string& month, const std::string& due, const std::string& amount) {
  return "Stromwerk Energie GmbH\nElectricity bill " + month + " 2027\nAccount No. 4455 6677\nInvoice No. SW-2027-" +
         month + "\nBill To: Erika Muster\nDue date: " + due + "\nTotal amount due: " + amount;
}

TEST_F(DeadlineRefresh, APaymentOfOneMonthLeavesTheOtherMonthsBillOfTheAccountOpen) {
  index("Documents/Bills/stromwerk-2027-03.pdf", electricity_bill("03", "15/04/2027", "€82.40"));
  index("Documents/Bills/stromwerk-2027-04.pdf", electricity_bill("04", "15/05/2027", "€79.10"));
  refresh();
  const fs::path payment = index("Downloads/payment-confirmation.pdf",
                                 "Stromwerk Energie GmbH\nPayment confirmation\nAccount No. 4455 6677\n"
                                 "Invoice No. SW-2027-03\nPayment received with thanks. Amount €82.40");
  EXPECT_EQ(refresh(), 1);
  EXPECT_EQ(rows("reference || ' ' || amount || ' ' || dismissed || ' ' || COALESCE(paid_by, '-')"),
            (std::vector<std::string>{"Invoice No. SW-2027-03 €82.40 1 " + payment.string(),
                                      "Invoice No. SW-2027-04 €79.10 0 -"}));
}

// A number at the end of a name is the document's own: only the copy markers make a paid copy,
// and a name alone never settles: the bill of that name asks whether it is paid.
TEST_F(DeadlineRefresh, APaidCopyByItsNameAsksAboutTheBillOfItsOwnNameOnly) {
  for (int month = 1; month <= 3; ++month) {
    index("Documents/Telekom_2027_" + std::to_string(month) + ".pdf",
          "Mobile phone invoice\nDue date: 0" + std::to_string(month) + "/0" + std::to_string(month + 1) +
              "/2027\nAmount due: €39.95");
  }
  index("Documents/phone-bill-2025-3.pdf", "Mobile phone invoice\nDue date: 10/04/2025\nAmount due: €25.00");
  index("Documents/phone-bill-2025-4.pdf", "Mobile phone invoice\nDue date: 10/05/2025\nAmount due: €25.00");
  index("Downloads/Telekom_2027_2 paid.pdf", "Mobile phone invoice\nPayment status: paid");
  index("Downloads/phone-bill-2025-4 paid.pdf", "Mobile phone invoice\nPayment status: paid");
  refresh();
  EXPECT_EQ(rows("file_name || ' ' || dismissed || ' ' || (looks_paid_by IS NOT NULL)"),
            (std::vector<std::string>{"Telekom_2027_1.pdf 0 0", "Telekom_2027_2.pdf 0 1", "Telekom_2027_3.pdf 0 0",
                                      "phone-bill-2025-3.pdf 0 0", "phone-bill-2025-4.pdf 0 1"}));
}

TEST_F(DeadlineRefresh, APaidCopyIndexedBeforeItsBillSettlesItInTheSamePass) {
  const std::string invoice = northwind_invoice(3);
  const fs::path paid =
      index("Documents/NW-1003 paid.pdf", "Northwind Ltd\nInvoice No: NW-1003\nAmount paid: £120.00\nPAID");
  index("Documents/NW-1003.pdf", invoice);
  EXPECT_EQ(refresh(), 0);
  EXPECT_EQ(rows("file_name || ' ' || dismissed || ' ' || paid_by"),
            std::vector<std::string>{"NW-1003.pdf 1 " + paid.string()});
}

// A paid receipt that also holds a warranty, moved elsewhere: its warranty row follows it by its
// content, and so does the bill it paid.
TEST_F(DeadlineRefresh, TheBillAPaidReceiptSettledFollowsTheReceiptWhenItMoves) {
  index("Documents/NW-1002.pdf", northwind_invoice(2));
  const std::string receipt_text =
      "Northwind Ltd\nReceipt\nInvoice No: NW-1002\nAmount paid: £120.00\nStatus: PAID\nWarranty valid till 10/10/2027\n";
  const fs::path receipt = index("Downloads/receipt.pdf", receipt_text);
  refresh();
  ASSERT_EQ(rows("kind || ' ' || dismissed || ' ' || COALESCE(paid_by, '-')"),
            (std::vector<std::string>{"due 1 " + receipt.string(), "warranty 0 -"}));

  const fs::path moved = home() / "Documents/Receipts/receipt.pdf";
  fs::create_directories(moved.parent_path());
  fs::rename(receipt, moved);
  ASSERT_TRUE(db().execute("UPDATE files SET path = ?1 WHERE path = ?2", moved.string(), receipt.string()).ok());
  refresh();
  EXPECT_EQ(rows("path || ' ' || COALESCE(paid_by, '-')"),
            (std::vector<std::string>{(home() / "Documents/NW-1002.pdf").string() + " " + moved.string(),
                                      moved.string() + " -"}));
}

// The stored text keeps the document's lines, so the party is the issuer's line and not the
// lines run together; a paid copy with another second line still has the bill's issuer, and with
// the bill's due date but no number it asks whether the bill is paid.
TEST_F(DeadlineRefresh, ThePartyIsReadFromTheLinesOfTheDocument) {
  const auto stored = [](const std::string& extracted) { return finish_text(extracted).text; };
  const std::pair<std::string, std::string> documents[] = {
      {"Documents/passport.pdf",
       "PASSPORT\r\n  Bundesrepublik Deutschland\r\nSurname\r\nMUSTERMANN\r\nDate of expiry: 12/08/2031"},
      {"Documents/ziggo-2027-02.pdf",
       "Ziggo B.V.\n\nFactuur\nFactuurnummer 2027-0099\nBill To: Erika Muster\nDue date: 28/02/2027\n"
       "Total amount due: €61.50"},
      {"Documents/assessment.pdf",
       "Finanzamt Leipzig\nNotice of assessment for 2026\nPayment due: 15/07/2027\nAmount payable: €1,234.00"},
  };
  for (const auto& [relative, text] : documents) index(relative, stored(text));
  const fs::path receipt = index("Downloads/betaalbewijs.pdf", stored("Ziggo B.V.\nBetaalbewijs\nDue date: "
                                                                      "28/02/2027\nStatus: Paid"));
  refresh();
  EXPECT_EQ(rows("file_name || ': ' || party || ' ' || dismissed || ' ' || COALESCE(looks_paid_by, '-')"),
            (std::vector<std::string>{"passport.pdf: Bundesrepublik Deutschland 0 -",
                                      "ziggo-2027-02.pdf: Ziggo B.V 0 " + receipt.string(),
                                      "assessment.pdf: Finanzamt Leipzig 0 -"}));
}

TEST_F(DeadlineRefresh, AFailedCommitLeavesTheConnectionInAutocommit) {
  // A deferred foreign key that every new deadline row breaks: only COMMIT itself fails.
  ASSERT_TRUE(db().exec("PRAGMA foreign_keys = ON;"
                        "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                        "CREATE TABLE child (parent_id INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED);"
                        "CREATE TRIGGER orphan AFTER INSERT ON deadlines BEGIN INSERT INTO child VALUES (7); END;")
                  .ok());
  index("bill.pdf", "Due date 15/06/2026");

  const auto open = refresh_deadlines_from_index(db(), clock, placeholders, readings);
  ASSERT_FALSE(open.ok());
  EXPECT_NE(sqlite3_get_autocommit(db().handle()), 0) << "the refresh left its transaction open";
  EXPECT_TRUE(rows().empty());  // the pass was rolled back as a whole

  // A later write of the process is committed at once and survives a restart.
  ASSERT_TRUE(db().exec("DROP TRIGGER orphan").ok());
  EXPECT_EQ(refresh(), 1);
  fixture.reopen();
  EXPECT_EQ(rows("path").size(), 1u);
}

// A text read by an earlier pass is not read again, but what it means may change: an own business
// named later makes the same sales invoice a payment to receive.
TEST_F(DeadlineRefresh, AnUnchangedTextIsReadAgainOnceTheOwnBusinessesChange) {
  index("Sales/inv-7.pdf", "Zen Labs\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road\nDue date 20/06/2026");
  EXPECT_EQ(refresh(), 1);
  EXPECT_EQ(rows("what"), std::vector<std::string>{"Bill"});
  ASSERT_TRUE(save_setting_value(db(), "own_businesses", "zenlabs").ok());
  EXPECT_EQ(refresh(), 1);
  EXPECT_EQ(rows("what"), std::vector<std::string>{"Payment from Acme Traders"});
}

TEST_F(DeadlineRefresh, OwnBusinessesAreTheNonEmptyPiecesOfTheSetting) {
  EXPECT_TRUE(load_own_businesses(db()).empty());
  ASSERT_TRUE(save_setting_value(db(), "own_businesses", ",zenlabs,,north star,").ok());
  EXPECT_EQ(load_own_businesses(db()), (std::vector<std::string>{"zenlabs", "north star"}));
}

class LifeAdmin : public DeadlineRefresh {
 protected:
  LifeAdmin() : state(std::move(fixture.db()), default_settings(fixture.home().home())) {}
  Result<LifeAdminSummary> summary() { return life_admin(state, clock, placeholders, refreshes); }
  void set_reading(bool on) {
    ASSERT_TRUE(state.update_settings([&](Settings& s) { s.readExistingDates = on; }).ok());
  }
  std::vector<std::string> listed() {
    auto answer = summary();
    EXPECT_TRUE(answer.ok()) << (answer ? "" : answer.error().message);
    std::vector<std::string> dates;
    if (answer) {
      for (const DatedDocument& d : answer->dates) dates.push_back(d.date + " " + d.what);
    }
    return dates;
  }
  void write(const std::string& sql, const std::string& text) {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(db->execute(sql, text).ok()) << sql;
  }
  AppState state;
  RefreshOnChange refreshes;  // kept from call to call, as the command keeps its own
};

// A call refreshes only when the rows or the day changed since the last refresh: every kind of
// write is seen by the next call, and so is the next day.
TEST_F(LifeAdmin, EveryWriteAndEveryNewDayIsSeenByTheNextCall) {
  const fs::path bill = fixture.home().write("Bills/water.pdf", "Water bill");
  EXPECT_TRUE(listed().empty());
  const std::string insert =
      "INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) VALUES ('" + bill.string() +
      "', 'water.pdf', 'pdf', 'pdf', 'Invoice', 1, 1, ?1, 1)";
  const struct {
    std::string sql;
    std::string value;
    std::vector<std::string> expected;
  } writes[] = {
      {insert, "Tax invoice. Due date 10/06/2026", {"2026-06-10 Bill"}},
      {"UPDATE files SET text = ?1", "Tax invoice. Due date 12/06/2026", {"2026-06-10 Bill", "2026-06-12 Bill"}},
      {"UPDATE deadlines SET dismissed = 1 WHERE date = ?1", "2026-06-10", {"2026-06-12 Bill"}},
      {"UPDATE files SET text = ?1", kSalesInvoice, {"2026-06-12 Bill", "2026-06-20 Bill"}},
      {"INSERT INTO settings (key, value) VALUES ('own_businesses', ?1)", "zenlabs",
       {"2026-06-12 Bill", "2026-06-20 Payment from Acme Traders"}},
  };
  for (const auto& step : writes) {
    write(step.sql, step.value);
    EXPECT_EQ(listed(), step.expected) << step.sql;
  }
  // A row whose file was missing gets its fingerprint from the first call of a later day, with
  // no write between.
  write("UPDATE deadlines SET fingerprint = NULL WHERE date = ?1", "2026-06-12");
  fs::remove(bill);
  for (int settled = 0; settled < 3; ++settled) listed();
  fixture.home().write("Bills/water.pdf", "Water bill");
  clock.advance(24 * 60 * 60);
  listed();
  DbGuard db = state.lock_db();
  EXPECT_EQ(query_optional_integer(*db, "SELECT COUNT(*) FROM deadlines WHERE fingerprint IS NOT NULL AND date = "
                                        "'2026-06-12'")
                ->value_or(-1),
            1);
}

// The background loop's pass shares the view's refresh but runs whatever the stamp says: a file
// back on disk, which no row records, gets its fingerprint from it the same day; and a view's next
// ask answers from the table the loop's pass left.
TEST_F(LifeAdmin, TheLoopsPassRunsWhenNoWriteWouldStartOne) {
  const fs::path bill = fixture.home().write("Bills/gas.pdf", "Gas bill");
  write("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) VALUES ('" +
            bill.string() + "', 'gas.pdf', 'pdf', 'pdf', 'Invoice', 1, 1, ?1, 1)",
        "Tax invoice. Due date 10/06/2026");
  fs::remove(bill);
  for (int settled = 0; settled < 3; ++settled) EXPECT_EQ(listed(), std::vector<std::string>{"2026-06-10 Bill"});
  fixture.home().write("Bills/gas.pdf", "Gas bill");
  const auto fingerprinted = [&] {
    DbGuard db = state.lock_db();
    return query_optional_integer(*db, "SELECT COUNT(*) FROM deadlines WHERE fingerprint IS NOT NULL")->value_or(-1);
  };
  listed();
  EXPECT_EQ(fingerprinted(), 0);  // a view's ask sees no change
  {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(refreshes.refresh_now(*db, clock, placeholders).ok());
  }
  EXPECT_EQ(fingerprinted(), 1);
  EXPECT_EQ(listed(), std::vector<std::string>{"2026-06-10 Bill"});
}

TEST_F(LifeAdmin, SettlesRelabelsAndLists) {
  {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(save_setting_value(*db, "own_businesses", "zenlabs").ok());
    for (auto [relative, text] : std::initializer_list<std::pair<std::string, std::string>>{
             {"Bills/Invoice_2026_0042.pdf", "Tax invoice. Due date 10/06/2026. Amount due ₹1,200.00"},
             {"Bills/Invoice_2026_0042-paid.pdf", "Payment received with thanks. Due date 10/06/2026"},
             {"Documents/passport.pdf", "Passport. Date of expiry 28 Apr 2026"},
             {"Sales/inv-7.pdf", "Zen Labs\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road\nDue date 20/06/2026"},
             {"Bills/late.pdf", "Due date 20/05/2026"},  // 8 days overdue: left out
         }) {
      const fs::path path = fixture.home().write(relative, text);
      ASSERT_TRUE(db->execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                              "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', 1, 1, ?3, 1)",
                              path.string(), path.filename().string(), text)
                      .ok());
    }
  }
  auto answer = summary();
  ASSERT_TRUE(answer.ok()) << answer.error().message;
  std::vector<std::string> dates;
  for (const DatedDocument& d : answer->dates) dates.push_back(d.date + " " + d.what);
  // The paid copy names the bill only by its file name and due date: the bill stays, asking.
  EXPECT_EQ(dates, (std::vector<std::string>{"2026-04-28 Passport", "2026-06-10 Bill",
                                             "2026-06-20 Payment from Acme Traders"}));
  ASSERT_EQ(answer->years.size(), 5u);
  EXPECT_EQ(answer->years[0].label, "FY 2026-27 (Apr 2026 – Mar 2027)");
  const auto json = life_admin_summary_to_json(*answer);
  EXPECT_EQ(json["years"][3].dump(), R"js({"label":"2026 (Jan – Dec)","from":"2026-01-01","to":"2026-12-31"})js");
  EXPECT_EQ(json["readingLeft"], 0);
}

TEST_F(LifeAdmin, ReadingLeftFollowsTheSettingAndReadsOnlyWholeNumbers) {
  {
    DbGuard db = state.lock_db();
    ASSERT_TRUE(save_setting_value(*db, "dated_docs_left", "40").ok());
  }
  EXPECT_EQ(summary()->readingLeft, 40);
  set_reading(false);
  EXPECT_EQ(summary()->readingLeft, 0);
  EXPECT_EQ(read_count_text("abc"), 0);
  EXPECT_EQ(read_count_text("+12"), 12);
  EXPECT_EQ(read_count_text("-3"), -3);
  EXPECT_EQ(read_count_text("+-3"), 0);
  EXPECT_EQ(read_count_text("99999999999999999999"), 0);  // beyond 64 bits
  EXPECT_EQ(read_count_text(""), 0);
}

}  // namespace
}  // namespace quorvel
