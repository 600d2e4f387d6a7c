// Realistic sets of bills, receipts, statements and notices of many issuers, layouts and
// languages, as a user keeps them in one folder, through the dated-documents pass: which bills a
// payment settles, which only look paid (for the user to confirm), what the dated list shows and
// which bills are reminded of; one bill in two files is one bill. A wrong "paid" hides a bill the
// user must pay, so only a payment confirmation that names the bill and states its amount settles
// it; and no document that states an amount still owed is paid or settles anything.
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

// Fixed so that the due dates in the sets have a known distance from today. Thirty days on is 9
// February 2027: a bill due 5 February is 26 days away and is reminded of, while one due 18
// February is 39 days away and is not. A new set must choose its dates against this day, and
// changing the value can move bills in or out of the expected reminders all through the table.
constexpr int64_t kNow = 1'799'582'400;  // 2027-01-10 12:00 UTC

using Names = std::vector<std::string>;

// One text file as the user keeps it, bill and payment alike. No field says which of the two it
// is, and index() gives every document the same kind and category, so the pass has to tell them
// apart by itself. The pointers refer to string literals, which last for the whole program, so a
// copied Document stays valid and owns nothing.
struct Document {
  // The file name with its extension, which is also how the expectations below refer to the
  // document. It must be unique within its set, as two equal names would be written to one path.
  // Endings such as " (1)" or " paid" are part of the input: "statement_2026_12 (1).txt" is a cafe
  // receipt and must not settle "statement_2026_12.txt".
  const char* name;
  // Wording and layout are both input, so edit them with care. "*** PAID ***" alone on its line,
  // under an invoice's total, settles the Sparrow Web invoice, whereas "POSTAGE PAID" at the end
  // of a longer line must leave the Kingsbridge Water bill open and not even looking paid.
  const char* text;
};

// One row of the table: the documents, then the state expected of the database and the notices
// once three passes have run. Rows are filled by position, so the order of these fields is the
// order of the braces in kBillSets, and a field added in the middle would shift every row. The
// last two have defaults and may be left out, but a row that gives `later` must give `shown`
// before it.
struct BillSet {
  // What the set is about, in words. The generated test name holds just an index, so this text,
  // printed through PrintTo, is what tells a reader of a failure which situation broke.
  const char* what;
  // Indexed in this order, all of them before the first pass, so that pass can already match a
  // payment with its bill.
  std::vector<Document> documents;
  // One entry per open row, not per file, in file name order. A plan therefore repeats its name:
  // council-tax-2027.txt has three instalments of £160, the payment settles the one of 15 January,
  // and the name stands here twice. The comparison is exact, so the order counts too: a space
  // sorts before "-" and "-" before ".", which puts "Stadtwerke_Abschlag_2027 (1).txt" ahead of
  // "Stadtwerke_Abschlag_2027.txt".
  Names open;        // bills still to pay afterwards
  // Must be a part of `open`, because the query behind it asks for undismissed rows as well.
  // Looking paid does not by itself silence a reminder: the Stromwerk bill due 15 January is in
  // this list and in `reminded` too. An empty list is also an expectation, that no open bill
  // carries the mark.
  Names looks_paid;  // open bills shown as "Looks paid" by some document
  // Open rows plus settled ones. In the council tax set five instalments stay open and one is
  // paid, which makes 6. A bill replaced by a corrected issue is not counted: the Glenmore and
  // Oakden set has four documents and lists 2. A second copy of a bill adds nothing either, as
  // with the two Kelso files.
  size_t listed;     // records of the dated list, settled ones included
  // One entry per reminder over all three passes, in name order, so a name can repeat: Kerrow
  // Tutors has instalments on 12 January and 2 February, both within 30 days, and stands here
  // twice. Overdue bills are not all expected: peak-energy-pe-inv-1101.txt, 5 days late, is in its
  // list, while "volta-2026-12 paid.txt", 21 days late and looking paid, is not.
  Names reminded;    // bills reminded of (due within 30 days or overdue)
  // These may be settled by another document, as brightwater-2026-12.txt is by its payment, but
  // none may be the one that settles a row, its own included. Stamped copies and receipts belong
  // here too when they still ask for money, such as allsure-home-receipt.txt with "Total amount
  // due: £210.00" above its "PAID". An empty list means that no such check is made for the set.
  Names owing;       // documents that state an amount still owed above zero
  // Checks the date and the amount as stored, one entry per open row, so an instalment plan has
  // several. Zero pence are dropped and other pence kept: "£1,400.00" is expected as "£1,400" and
  // "£19.99" as it stands. "120,00 EUR" becomes "€120". A "-" stands for a bill without an amount,
  // like the Fernhill Garage invoice whose total was paid by card. Left empty, the check is
  // skipped.
  Names shown = {};  // when given: "file date amount" of every open bill, in file and date order
  // Indexed between the first and the second pass, for what depends on the order of arrival.
  // Redbrook and Kerrow get their payments after the bills were already reminded of; Ashcombe gets
  // its February bill after the payment of £55 was used up on the January one, so the new bill
  // must stay open although account and amount both match.
  std::vector<Document> later = {};  // saved after the first pass
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BillSet. Without it a failure would show the struct as raw bytes instead of the set's
// description.
void PrintTo(const BillSet& set, std::ostream* out) { *out << set.what; }

// GoogleTest builds a new object of this class for each set, so no row, file or notice of one set
// is left for the next. The members are built in the order they are declared, and that order
// matters: the zone is set first, and the notices must exist before the fixture that is given
// them.
class BillReminders : public ::testing::TestWithParam<BillSet> {
 protected:
  // Set before any document is indexed and not moved afterwards, so all three passes run at the
  // same moment. A change between two passes therefore comes from the documents or the stored
  // rows, not from a day going by.
  BillReminders() { fixture.clock.set(kNow); }

  // Puts one document where the pass can find it: a real file in the test home and its row in
  // `files`, with the text already filled in, so these tests do not depend on text extraction. The
  // assertion ends just this helper when the insert fails; the test body that called it goes on.
  void index(const Document& document) {
    // The returned path goes into the row as well, so that row and file agree. The documents of a
    // set share one folder, and the path before the name ends with a slash, which the check on
    // `paid_by` at the end of the test relies on.
    const auto path = fixture.database.home().write(std::string("Documents/Bills/") + document.name, document.text);
    // A string rather than the bare pointer, because the row also needs the size. That is a count
    // of bytes, as for the file on disk, not of characters: in UTF-8 the "€" of an amount takes
    // three.
    const std::string text = document.text;
    // Receipts, statements and credit notes get the category 'Invoice' just like bills, so the
    // category cannot give away which document is a payment. `modified` and `seen_at` are 1 in
    // every row, so these columns cannot tell an older file from a newer one, and a corrected
    // invoice has to be recognised in another way.
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'txt', 'document', 'Invoice', ?3, 1, ?4, 1)",
                             path.string(), std::string(document.name), static_cast<int64_t>(text.size()), text)
                    .ok());
  }
  // The file names of the bills the notices remind of, in name order.
  Names reminded(const std::vector<std::string>& notices) const {
    // Filled with one name per reminder and not reduced to distinct names, so that a bill reminded
    // of once too often makes the comparison fail.
    Names names;
    for (const std::string& notice : notices) {
      // Searches from the end, so that the same characters earlier in a notice, for instance in a
      // title, are not taken for the action. What follows the marker up to the end of the notice
      // is read as the id of a row in `deadlines`.
      const size_t action = notice.rfind("| show-date ");
      // Two sorts of notice are no reminders here: those that begin with "Marked", whether or not
      // they carry the action, and those without a show-date action. For the latter rfind gives
      // npos, and adding 12 to that would wrap around to a wrong position, so the test must come
      // before the substr below.
      if (notice.starts_with("Marked") || action == std::string::npos) continue;
      // The marker "| show-date " is 12 characters long, so a notice ending in "| show-date 7"
      // asks for the row with id 7; both places must change together if the marker does. The
      // lookup happens after all passes, so a reminded row must still exist under its id even when
      // it has been settled since, as Kerrow's first instalment has. If no row is found, at(0)
      // throws and the test fails.
      names.push_back(fixture.database.texts("SELECT file_name FROM deadlines WHERE id = " +
                                             notice.substr(action + 12)).at(0));
    }
    // The notices come in the order in which they were raised, which is not what these tests
    // check. Sorting gives the order the expected lists are written in and leaves equal names side
    // by side.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Makes noon UTC fall on 10 January for local_today as well. In a zone 14 hours ahead it would
  // already be 11 January, and the Orbit bill due on the 10th would be overdue instead of due
  // today. Declared first, so that the zone is in place before the fixture is built and until
  // after it is gone.
  const testing::ScopedTimeZone utc{"UTC"};
  // Must stand above `fixture`, whose constructor takes it: members are built from top to bottom
  // and destroyed in reverse, so it exists before the fixture and outlives it.
  testing::RecordedNotices notices;
  // Holds the app handle, the clock and the database with its home folder, which the passes,
  // index() and the queries all share.
  testing::AppFixture fixture{notices};
  // The same object goes into all three passes, just as the background loop hands one object to
  // each of its dates passes. A new one for each pass would lose whatever it keeps from one pass
  // to the next.
  RefreshOnChange refreshes;
};

// Three passes run over one set: the first sees `documents`, the second also sees `later`, and the
// third finds nothing new. The state is read just once, after the third, so a bill wrongly settled
// by any pass and left so shows up here. The checks are EXPECTs where the test can go on, so one
// run reports every list that differs.
TEST_P(BillReminders, APaymentSettlesOnlyTheBillItNamesAndEveryOpenBillIsListedAndReminded) {
  // A reference suffices, since GoogleTest keeps the parameter until the test has ended.
  const BillSet& set = GetParam();
  // All of them go in before a pass runs, so the result should not hang on whether the bill or its
  // payment was saved first.
  for (const Document& document : set.documents) index(document);
  // For a set with `later` documents this pass knows the bills alone. It reminds of the Kerrow
  // instalment due 12 January, which the payment indexed next then settles, and it lets the
  // Ashcombe payment be spent on the January bill before the February one exists.
  run_dates_pass(fixture.app, fixture.clock, refreshes);
  // Does nothing for sets without `later`, so for these the second pass already runs over
  // unchanged documents and must leave the first one's result as it is.
  for (const Document& document : set.later) index(document);
  // Later passes read every document again: a payment that paid one bill pays no other.
  run_dates_pass(fixture.app, fixture.clock, refreshes);
  // The second pass is the first to see the `later` documents, so a third is needed to read them
  // again. It would show a payment used twice: Kerrow's £120 settles 12 January in the second pass
  // and must not settle 2 February, for the same amount, in this one. Hollins Music is the same
  // case with its payment there from the start.
  run_dates_pass(fixture.app, fixture.clock, refreshes);

  // The rows of kind 'due' that have not been dismissed are the bills still to pay. Both kinds of
  // mistake show here: a name missing from the result was settled wrongly or not recognised as a
  // bill, and an extra one was not settled, replaced or matched with its other copy.
  EXPECT_EQ(fixture.database.texts("SELECT file_name FROM deadlines WHERE kind = 'due' AND dismissed = 0 ORDER BY "
                                   "file_name"),
            set.open);
  // The same rows, narrowed to those for which some document was recorded as a possible payment.
  // That mark leaves `dismissed` at 0, which is what separates asking the user from settling. In
  // the Stonemere set one payment of £42 fits both the January and the February bill, so both are
  // marked and neither is settled.
  EXPECT_EQ(fixture.database.texts("SELECT file_name FROM deadlines WHERE kind = 'due' AND dismissed = 0 AND "
                                   "looks_paid_by IS NOT NULL ORDER BY file_name"),
            set.looks_paid);
  // Reads through the listing function rather than with a query, to check what the user is shown.
  // The two dates span every four-digit year, so no record is lost to the range, and with `true`
  // the settled records come too: the Brightwater set gives 2, from one open bill and one paid.
  auto listed = read_dated_documents(fixture.database.db(), local_today(fixture.clock),
                                     parse_iso_date("0001-01-01").value(), parse_iso_date("9999-12-31").value(), true, fixture.clock);
  // Has to be an ASSERT: the next line reads through `listed`, which holds no list when the call
  // failed.
  ASSERT_TRUE(listed.ok());
  // Compares just the number of records; which bills they are is covered by the queries around it.
  // A mismatch while `open` agrees points at the settled records, or at a copy or replaced bill
  // that was listed after all.
  EXPECT_EQ(listed->size(), set.listed);
  // Taken once, after all passes, so the list covers the reminders of all three. A bill reminded
  // of again in a later pass would appear twice and fail, which is how this line also checks that
  // unchanged bills are not repeated.
  EXPECT_EQ(reminded(notices.take()), set.reminded);
  // An empty `shown` means the set makes no claim about dates and amounts. Without this test every
  // such set with an open bill would fail against an empty list.
  if (!set.shown.empty()) {
    // COALESCE is needed because joining text with NULL gives NULL in SQL, and a bill without an
    // amount would lose its name and date too; with it the row reads "fernhill-garage-fg-31.txt
    // 2027-01-23 -". Ordering by date within a file keeps the instalments of a plan in a fixed
    // order, as they share one name.
    EXPECT_EQ(fixture.database.texts("SELECT file_name || ' ' || date || ' ' || COALESCE(amount, '-') FROM deadlines "
                                     "WHERE kind = 'due' AND dismissed = 0 ORDER BY file_name, date"),
              set.shown);
  }
  // None that states an amount owed is paid itself or pays another bill.
  for (const std::string& owing : set.owing) {
    // Looks at who settled a row, not at which row was settled, so it catches a bill that pays
    // itself as well as one that pays another. The pattern for skyline-line-a-paid.txt is
    // '%/skyline-line-a-paid.txt'; the slash makes it match the whole file name and not the tail
    // of a longer one. The name is put into the statement as it is, so a name in `owing` must not
    // contain a single quote.
    EXPECT_EQ(fixture.database.texts("SELECT file_name FROM deadlines WHERE dismissed = 1 AND paid_by LIKE '%/' || '" +
                                     owing + "'"),
              Names{})
        << owing;
  }
}

// Read a row as the documents, then open, looks paid, listed, reminded, owing and perhaps shown
// and later. Neighbouring rows often differ in one detail that decides the result. A payment of
// £40.10 naming the Thames Water account settles its bill; the Stromwerk payment names the account
// but no amount, so that bill merely looks paid. For Alderbank, £42 fits January's bill and not
// February's £45, so it settles; for Stonemere it fits both, so it settles neither. When adding a
// row, work out `listed` as open plus settled records, and leave out replaced bills and second
// copies.
const BillSet kBillSets[] = {
    {"a payment naming only the account and no amount looks paid",
     {{"stromwerk-bill-january.txt",
       "Stromwerk Energie\nElectricity bill\nAccount No. 4455 6677\nBill To: Erika Muster\nDue date: 15.01.2027\n"
       "Total amount due: €80.00"},
      {"stromwerk-payment-confirmation.txt", "Stromwerk Energie\nAccount No. 4455 6677\nPayment successful"}},
     {"stromwerk-bill-january.txt"},
     {"stromwerk-bill-january.txt"},
     1,
     {"stromwerk-bill-january.txt"},
     {"stromwerk-bill-january.txt"}},
    {"last month's stamped bill that still states its amount due asks, and pays no other month",
     {{"volta-2026-12 paid.txt",
       "Volta Power\nCustomer No. 889-2201\nBill To: Sam Reed\nDue date: 20.12.2026\nTotal amount due: £41.20\nPAID"},
      {"volta-2027-01.txt",
       "Volta Power\nCustomer No. 889-2201\nBill To: Sam Reed\nDue date: 20.01.2027\nTotal amount due: £44.90"}},
     {"volta-2026-12 paid.txt", "volta-2027-01.txt"},
     {"volta-2026-12 paid.txt"},
     2,
     {"volta-2027-01.txt"},
     {"volta-2026-12 paid.txt", "volta-2027-01.txt"}},
    {"a payment with the customer reference and the amount pays the month it names",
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
     {},
     2,
     {"brightwater-2027-01.txt"},
     {"brightwater-2026-12.txt", "brightwater-2027-01.txt"}},
    {"last year's renewal with a paid status and an amount due",
     {{"home-insurance-2026.txt",
       "Allsure Insurance\nHome insurance renewal\nPolicy No. HX-4471-22\nDue date: 05.02.2026\n"
       "Total amount due: £198.00\nStatus: Paid"},
      {"home-insurance-2027.txt",
       "Allsure Insurance\nHome insurance renewal\nPolicy No. HX-4471-22\nDue date: 05.02.2027\n"
       "Total amount due: £210.00"}},
     {"home-insurance-2026.txt", "home-insurance-2027.txt"},
     {"home-insurance-2026.txt"},
     2,
     {"home-insurance-2027.txt"},
     {"home-insurance-2026.txt", "home-insurance-2027.txt"}},
    {"last month's rent receipt of the tenancy, same rent",
     {{"flat3-rent-receipt-january.txt",
       "Harbour Lettings\nRent receipt\nRef No. FLAT3-T0042\nRent for January 2027\nAmount received: £950.00\nPAID"},
      {"flat3-rent-february.txt",
       "Harbour Lettings\nRent demand\nRef No. FLAT3-T0042\nRent for February 2027\nDue date: 01.02.2027\n"
       "Amount due: £950.00"}},
     {"flat3-rent-february.txt"},
     {},
     1,
     {"flat3-rent-february.txt"},
     {"flat3-rent-february.txt"}},
    {"two policies of one insurer due the same day",
     {{"allsure-home.txt",
       "Allsure Insurance\nPolicy No. HOME-88121\nDue date: 01.02.2027\nTotal amount due: £210.00"},
      {"allsure-car.txt", "Allsure Insurance\nPolicy No. CAR-55120\nDue date: 01.02.2027\nTotal amount due: £320.00"},
      {"allsure-home-receipt.txt",
       "Allsure Insurance\nPolicy No. HOME-88121\nDue date: 01.02.2027\nTotal amount due: £210.00\nPAID"}},
     {"allsure-car.txt", "allsure-home.txt"},
     {"allsure-home.txt"},
     2,
     {"allsure-car.txt", "allsure-home.txt"},
     {"allsure-car.txt", "allsure-home-receipt.txt", "allsure-home.txt"}},
    {"two lines of one phone company, same day and amount",
     {{"skyline-line-a-paid.txt",
       "Skyline Mobile\nInvoice No. SK-88001\nDue date: 25.01.2027\nTotal amount due: £30.00\nStatus: Paid"},
      {"skyline-line-b.txt", "Skyline Mobile\nInvoice No. SK-88002\nDue date: 25.01.2027\nTotal amount due: £30.00"}},
     {"skyline-line-a-paid.txt", "skyline-line-b.txt"},
     {"skyline-line-a-paid.txt"},
     2,
     {"skyline-line-a-paid.txt", "skyline-line-b.txt"},
     {"skyline-line-a-paid.txt", "skyline-line-b.txt"}},
    {"a new bill that thanks for the last payment",
     {{"lumengas-2027-01.txt",
       "Lumen Gas\nInvoice No. LG-2027-0107\nYour last bill was paid on 12.12.2026, thank you.\n"
       "Due date: 25.01.2027\nAmount due: GBP 63.15"}},
     {"lumengas-2027-01.txt"},
     {},
     1,
     {"lumengas-2027-01.txt"},
     {"lumengas-2027-01.txt"}},
    {"repeated downloads of one name are different bills",
     {{"Stadtwerke_Abschlag_2027.txt",
       "Stadtwerke Nordstadt\nAbschlag Januar 2027\nVertragskonto 5512\nDue date: 20.01.2027\nAmount due: 64,00 €"},
      {"Stadtwerke_Abschlag_2027 (1).txt",
       "Stadtwerke Nordstadt\nAbschlag Februar 2027\nVertragskonto 5512\nDue date: 20.02.2027\nAmount due: 64,00 €"},
      {"Stadtwerke_Abschlag_2027 (2).txt",
       "Stadtwerke Nordstadt\nAbschlag März 2027\nVertragskonto 5512\nDue date: 20.03.2027\nAmount due: 64,00 €\n"
       "PAID"}},
     {"Stadtwerke_Abschlag_2027 (1).txt", "Stadtwerke_Abschlag_2027 (2).txt", "Stadtwerke_Abschlag_2027.txt"},
     {"Stadtwerke_Abschlag_2027 (2).txt"},
     3,
     {"Stadtwerke_Abschlag_2027.txt"},
     {"Stadtwerke_Abschlag_2027 (1).txt", "Stadtwerke_Abschlag_2027 (2).txt", "Stadtwerke_Abschlag_2027.txt"}},
    {"bills of different vendors due the same day",
     {{"acme-hosting.txt", "Acme Hosting\nDue date: 20.01.2027\nAmount due: $12.00"},
      {"zentrova-cloud.txt", "Zentrova Cloud\nDue date: 20.01.2027\nAmount due: $30.00"},
      {"bravo-gym.txt", "Bravo Gym\nDue date: 20.01.2027\nAmount due: $45.00"}},
     {"acme-hosting.txt", "bravo-gym.txt", "zentrova-cloud.txt"},
     {},
     3,
     {"acme-hosting.txt", "bravo-gym.txt", "zentrova-cloud.txt"},
     {"acme-hosting.txt", "bravo-gym.txt", "zentrova-cloud.txt"}},
    {"a stamped copy that still states the amount due is the same bill, and only looks paid",
     {{"northwind-nw-1005.txt", "Northwind Ltd\nInvoice No. NW-1005\nDue date: 22.01.2027\nAmount due: £120.00"},
      {"northwind-nw-1005-paid.txt",
       "Northwind Ltd\nInvoice No. NW-1005\nDue date: 22.01.2027\nAmount due: £120.00\nPAID"}},
     {"northwind-nw-1005.txt"},
     {"northwind-nw-1005.txt"},
     1,
     {"northwind-nw-1005.txt"},
     {"northwind-nw-1005-paid.txt", "northwind-nw-1005.txt"}},
    // Certain evidence still settles by itself.
    {"a receipt with the invoice number and its amount",
     {{"northwind-nw-1006.txt", "Northwind Ltd\nInvoice No. NW-1006\nDue date: 22.01.2027\nAmount due: £120.00"},
      {"northwind-receipt.txt",
       "Northwind Ltd\nPayment receipt\nInvoice No. NW-1006\nAmount paid: £120.00\nThank you for your payment."}},
     {},
     {},
     1,
     {},
     {"northwind-nw-1006.txt"}},
    {"a payment naming the account and the bill's amount",
     {{"thames-water-2027-01.txt",
       "Thames Water\nAccount No. 3321 7788\nWater bill\nDue date: 22.01.2027\nTotal amount due: £40.10"},
      {"thames-water-payment.txt",
       "Thames Water\nAccount No. 3321 7788\nDue date: 22.01.2027\nAmount paid: £40.10\nPayment successful"}},
     {},
     {},
     1,
     {},
     {"thames-water-2027-01.txt"}},
    {"a paid copy stamped alone on its line with the invoice's total",
     {{"sparrow-web-sw-0311.txt",
       "Sparrow Web Design\nInvoice No. SW-2027-0311\nDue date: 14.01.2027\nTotal: £45.00"},
      {"sparrow-web-sw-0311 paid.txt",
       "Sparrow Web Design\nInvoice No. SW-2027-0311\nDue date: 14.01.2027\nTotal: £45.00\n\n*** PAID ***"}},
     {},
     {},
     1,
     {},
     {"sparrow-web-sw-0311.txt"}},
    // A zero balance above the amount due, conditional, postal and column wording: no paid marker.
    {"a zero previous balance above the amount due",
     {{"volta-vp-7781.txt",
       "Volta Power\nInvoice No. VP-7781\nPrevious balance outstanding: £0.00\nDue date: 25.01.2027\n"
       "Total amount due: £61.30"},
      {"pacific-energy-7712.txt",
       "Pacific Energy\nAccount No. PE-7712\nBalance due $0.00\nNew charges $91.10\nTotal amount due $91.10\n"
       "Due date: 26.01.2027"}},
     {"pacific-energy-7712.txt", "volta-vp-7781.txt"},
     {},
     2,
     {"pacific-energy-7712.txt", "volta-vp-7781.txt"},
     {"pacific-energy-7712.txt", "volta-vp-7781.txt"}},
    {"a final notice that says if already paid is the same bill, and settles nothing",
     {{"rates-rt-2207.txt", "Riverton Council\nInvoice No. RT-2207\nDue date: 12.01.2027\nAmount due: £84.00"},
      {"rates-rt-2207-final-notice.txt",
       "Riverton Council\nFINAL NOTICE\nInvoice No. RT-2207\nDue date: 12.01.2027\nAmount due: £84.00\n"
       "IF ALREADY PAID PLEASE DISREGARD THIS NOTICE"}},
     {"rates-rt-2207.txt"},
     {},
     1,
     {"rates-rt-2207.txt"},
     {"rates-rt-2207-final-notice.txt", "rates-rt-2207.txt"}},
    {"postage paid, a pre-paid envelope and a paid column",
     {{"kingsbridge-water-kw-330.txt",
       "Kingsbridge Water\nInvoice No. KW-330\nDATE DESCRIPTION CHARGED PAID BALANCE\n01.12.2026 Water 30.00 0.00 "
       "30.00\nDue date: 28.01.2027\nAmount due: £30.00\nBUSINESS REPLY - POSTAGE PAID\nUse the PRE-PAID ENVELOPE"}},
     {"kingsbridge-water-kw-330.txt"},
     {},
     1,
     {"kingsbridge-water-kw-330.txt"},
     {"kingsbridge-water-kw-330.txt"}},
    {"a paid status on a line about the previous invoice",
     {{"peak-energy-pe-inv-1101.txt",
       "Peak Energy\nInvoice No. PE-INV-1101\nDue date: 05.01.2027\nAmount due: £56.10"},
      {"peak-energy-pe-inv-1102.txt",
       "Peak Energy\nInvoice No. PE-INV-1102\nPrevious invoice PE-INV-1101 £56.10 Status: Paid\n"
       "Due date: 28.01.2027\nAmount due: £61.30"}},
     {"peak-energy-pe-inv-1101.txt", "peak-energy-pe-inv-1102.txt"},
     {"peak-energy-pe-inv-1101.txt"},
     2,
     {"peak-energy-pe-inv-1101.txt", "peak-energy-pe-inv-1102.txt"},
     {"peak-energy-pe-inv-1101.txt", "peak-energy-pe-inv-1102.txt"}},
    {"paid words beside an amount still owed",
     {{"greenleaf-gl-77.txt",
       "Greenleaf Nursery\nInvoice No. GL-77\nThank you for your payment of £100.00.\nRemaining balance: £250.00\n"
       "Due date: 30.01.2027"},
      {"harbour-tax-instalments.txt",
       "Harbour Borough Council tax\nPayment received with thanks.\nYour next instalment of £150.00 is due on "
       "01.02.2027.\nDue date: 01.02.2027"},
      {"ontario-gas-og-5.txt",
       "Ontario Gas\nInvoice No. OG-5\nPAID\nYour payment was returned by your bank. The bill is open again. "
       "Please pay by 20.01.2027\nAmount due: £45.00"}},
     {"greenleaf-gl-77.txt", "harbour-tax-instalments.txt", "ontario-gas-og-5.txt"},
     {},
     3,
     {"greenleaf-gl-77.txt", "harbour-tax-instalments.txt", "ontario-gas-og-5.txt"},
     {"greenleaf-gl-77.txt", "harbour-tax-instalments.txt", "ontario-gas-og-5.txt"}},
    // A payment that names too little, or another bill, never settles.
    {"a bank line with the account and last month's amount",
     {{"aquaflow-2026-11.txt",
       "Aquaflow Water\nAccount No. WA-55012\nNovember 2026\nDue date: 15.12.2026\nAmount due: £42.10"},
      {"aquaflow-2026-12.txt",
       "Aquaflow Water\nAccount No. WA-55012\nDecember 2026\nDue date: 15.01.2027\nAmount due: £39.75"},
      {"bank-payment-aquaflow.txt",
       "Northern Bank\nPayment details\nPayee: Aquaflow Water Account No: WA-55012 Amount: £42.10 Status: Paid"}},
     {"aquaflow-2026-12.txt"},
     {},
     2,
     {"aquaflow-2026-12.txt"},
     {"aquaflow-2026-11.txt", "aquaflow-2026-12.txt"}},
    {"an unrelated receipt saved under the bill's name",
     {{"statement_2026_12.txt", "Metro Card Services\nDue date: 20.01.2027\nAmount due: £80.00"},
      {"statement_2026_12 (1).txt", "Corner Cafe\nReceipt\nTotal: £4.50\nThank you for your payment."}},
     {"statement_2026_12.txt"},
     {},
     1,
     {"statement_2026_12.txt"},
     {"statement_2026_12.txt"}},
    {"a statement of account lists one invoice paid and one open",
     {{"nts-10100.txt", "Northgate Supplies\nInvoice No. NTS-10100\nDue date: 08.01.2027\nAmount due: £50.00"},
      {"nts-10101.txt", "Northgate Supplies\nInvoice No. NTS-10101\nDue date: 18.01.2027\nAmount due: £70.00"},
      {"northgate-statement.txt",
       "Northgate Supplies\nStatement of account\nNTS-10100 £50.00 Status: Paid\nNTS-10101 £70.00 Status: Open"}},
     {"nts-10100.txt", "nts-10101.txt"},
     {"nts-10100.txt"},
     2,
     {"nts-10100.txt", "nts-10101.txt"},
     {"nts-10100.txt", "nts-10101.txt"}},
    {"a refund, a chargeback, a part payment and a credit note through the invoice's own number",
     {{"rf-3301.txt", "Redfern Books\nInvoice No. RF-3301\nDue date: 21.01.2027\nAmount due: £20.00"},
      {"rf-3301-refund.txt", "Redfern Books\nRefund\nInvoice No. RF-3301\nRefund amount: £20.00\nStatus: Paid"},
      {"cb-4401.txt", "Cobalt Telecom\nInvoice No. CB-4401\nDue date: 21.01.2027\nAmount due: £60.00"},
      {"cb-4401-chargeback.txt",
       "Cobalt Telecom\nChargeback\nInvoice No. CB-4401\nPayment of £60.00 reversed. Payment received"},
      {"pp-5501.txt", "Pinewood Joinery\nInvoice No. PP-5501\nDue date: 21.01.2027\nAmount due: £120.00"},
      {"pp-5501-part-payment.txt",
       "Pinewood Joinery\nInvoice No. PP-5501\nPart payment received: £50.00\nPayment received with thanks"},
      {"cn-6601.txt", "Cedar Print\nInvoice No. CN-6601\nDue date: 21.01.2027\nAmount due: £30.00"},
      {"cn-6601-credit-note.txt", "Cedar Print\nCredit note\nInvoice No. CN-6601\nCredit: £30.00\nStatus: Paid"}},
     {"cb-4401.txt", "cn-6601.txt", "pp-5501.txt", "rf-3301.txt"},
     {},
     4,
     {"cb-4401.txt", "cn-6601.txt", "pp-5501.txt", "rf-3301.txt"},
     {"cb-4401.txt", "cn-6601.txt", "pp-5501.txt", "rf-3301.txt"}},
    {"a direct debit to be collected next week",
     {{"meridian-energy-me-90.txt",
       "Meridian Energy\nAccount No. ME-9090\nDue date: 20.01.2027\nAmount due: £39.75"},
      {"meridian-direct-debit.txt",
       "Meridian Energy\nDirect Debit confirmation\nAccount No. ME-9090\nYour payment of £39.75 will be collected "
       "on 17.01.2027. Payment confirmed."}},
     {"meridian-energy-me-90.txt"},
     {},
     1,
     {"meridian-energy-me-90.txt"},
     {"meridian-energy-me-90.txt"}},
    // Other languages: without a reference the reader knows, a payment of the issuer with the
    // bill's amount asks.
    {"German, French and Dutch payment confirmations with the issuer and amount",
     {{"stadtwerke-januar.txt", "Stadtwerke Lindau\nRechnung Januar 2027\nDue date: 20.01.2027\nZu zahlen: 64,00 €"},
      {"stadtwerke-zahlung.txt",
       "Stadtwerke Lindau\nZahlungsbestätigung\nBetrag: 64,00 €\nJanuar 2027\nVielen Dank, Zahlung erhalten."},
      {"edf-facture.txt", "Électricité Sud\nFacture\nDue date: 22.01.2027\nMontant à payer : 88,20 €"},
      {"edf-paiement.txt", "Électricité Sud\nPaiement reçu\nMontant payé : 88,20 €"},
      {"waternet-factuur.txt", "Waternet Amstel\nFactuur\nDue date: 23.01.2027\nTe betalen: € 31,40"},
      {"waternet-betaling.txt", "Waternet Amstel\nBetaling ontvangen\nBetaald bedrag: € 31,40"}},
     {"edf-facture.txt", "stadtwerke-januar.txt", "waternet-factuur.txt"},
     {"edf-facture.txt", "stadtwerke-januar.txt", "waternet-factuur.txt"},
     3,
     {"edf-facture.txt", "stadtwerke-januar.txt", "waternet-factuur.txt"},
     {"edf-facture.txt", "stadtwerke-januar.txt", "waternet-factuur.txt"}},
    // Figures by their role: the balance after a deposit, a credit owes nothing, one row per
    // instalment, a corrected issue replaces the bill it corrects.
    {"a balance after a deposit; a statement in credit with nothing to pay adds no bill",
     {{"seaview-cottage-booking.txt",
       "Seaview Cottages\nBooking No. SV-2231\nTotal: £2,400.00\nLess deposit received: £1,000.00\n"
       "Balance due: £1,400.00\nDue date: 24.01.2027"},
      {"clearline-statement.txt",
       "Clearline Telecom\nStatement\nAccount No. CL-88120\nBalance: £25.00 CR\nNothing to pay.\n"
       "Payment due date: 28.01.2027"}},
     {"seaview-cottage-booking.txt"},
     {},
     1,
     {"seaview-cottage-booking.txt"},
     {"seaview-cottage-booking.txt"},
     {"seaview-cottage-booking.txt 2027-01-24 £1,400"}},
    {"a zero balance or nothing to pay adds no bill; a deduction not netted shows no amount",
     {{"corrie-dental-cd-4.txt",
       "Corrie Dental\nInvoice No. CD-4\nAmount paid £60.00\nAmount due £0.00\nDue date: 20.01.2027"},
      {"brookfield-water-bw-2.txt",
       "Brookfield Water\nAccount No. BW-2290\nTotal due £75.00\nLess Direct Debit already collected £75.00\n"
       "Nothing to pay.\nDue date: 21.01.2027"},
      {"tischlerei-holz-th-77.txt",
       "Tischlerei Holz\nRechnung TH-77\nRechnungsbetrag: 95,00 €\nBereits bezahlt: 95,00 €\n"
       "Offener Betrag: 0,00 €\nDue date: 22.01.2027"},
      {"fernhill-garage-fg-31.txt",
       "Fernhill Garage\nInvoice No. FG-31\nInvoice total £215.00\nPaid by card £215.00\nDue date: 23.01.2027"},
      {"linwood-clinic-lc-8.txt",
       "Linwood Clinic\nInvoice No. LC-8\nCharges £310.00\nInsurance paid £260.00\nAmount due from you £50.00\n"
       "Due date: 24.01.2027"}},
     {"fernhill-garage-fg-31.txt", "linwood-clinic-lc-8.txt"},
     {},
     2,
     {"fernhill-garage-fg-31.txt", "linwood-clinic-lc-8.txt"},
     {"linwood-clinic-lc-8.txt"},
     {"fernhill-garage-fg-31.txt 2027-01-23 -", "linwood-clinic-lc-8.txt 2027-01-24 £50"}},
    {"a council tax plan gives one bill per instalment, and a payment pays one of them",
     {{"council-tax-2027.txt",
       "Harrow Vale Council\nCouncil Tax bill 2027\nAccount No. CT-4471-09\nYou pay in 3 instalments of £160.00 "
       "due on 15 Jan 2027, 5 Feb 2027 and 5 Mar 2027."},
      {"council-tax-schedule.txt",
       "Fenwick District Council\nCouncil Tax\nAccount No. FD-20931\nInstalments\n18/01/2027 £112.00\n"
       "18/02/2027 £110.00\n18/03/2027 £110.00\nAnnual charge: £332.00"},
      {"council-tax-payment.txt",
       "Harrow Vale Council\nPayment receipt\nAccount No. CT-4471-09\nAmount paid: £160.00\nPayment successful"}},
     {"council-tax-2027.txt", "council-tax-2027.txt", "council-tax-schedule.txt", "council-tax-schedule.txt",
      "council-tax-schedule.txt"},
     {},
     6,
     {"council-tax-2027.txt", "council-tax-schedule.txt"},  // the others are further than 30 days
     {"council-tax-2027.txt", "council-tax-schedule.txt"},
     {"council-tax-2027.txt 2027-02-05 £160", "council-tax-2027.txt 2027-03-05 £160",
      "council-tax-schedule.txt 2027-01-18 £112", "council-tax-schedule.txt 2027-02-18 £110",
      "council-tax-schedule.txt 2027-03-18 £110"}},
    {"a corrected and a revised invoice replace the bills they correct",
     {{"glenmore-gm-5521.txt", "Glenmore Plumbing\nInvoice No. GM-5521\nDue date: 20.01.2027\nAmount due: £88.00"},
      {"glenmore-gm-5521-corrected.txt",
       "Glenmore Plumbing\nCorrected invoice\nInvoice No. GM-5521\nDue date: 27.01.2027\nAmount due: £80.00"},
      {"oakden-od-310.txt", "Oakden Roofing\nInvoice No. OD-310\nDue date: 26.01.2027\nAmount due: £410.00"},
      {"oakden-od-310-rev.txt",
       "Oakden Roofing\nRevised invoice\nInvoice No. OD-310\nDue date: 26.01.2027\nAmount due: £395.00"}},
     {"glenmore-gm-5521-corrected.txt", "oakden-od-310-rev.txt"},
     {},
     2,
     {"glenmore-gm-5521-corrected.txt", "oakden-od-310-rev.txt"},
     {"glenmore-gm-5521-corrected.txt", "glenmore-gm-5521.txt", "oakden-od-310-rev.txt", "oakden-od-310.txt"},
     {"glenmore-gm-5521-corrected.txt 2027-01-27 £80", "oakden-od-310-rev.txt 2027-01-26 £395"}},
    {"a replacement that names the invoice it replaces replaces it; two amounts under one number both stay",
     {{"silverbirch-sb-400.txt", "Silverbirch Builders\nInvoice No. SB-400\nDue date: 20.01.2027\nAmount due: £800.00"},
      {"silverbirch-sb-401.txt",
       "Silverbirch Builders\nInvoice No. SB-401\nThis invoice supersedes invoice SB-400.\nDue date: 22.01.2027\n"
       "Amount due: £850.00"},
      {"wintergreen-wt-19.txt", "Wintergreen Tutors\nInvoice No. WT-19\nDue date: 21.01.2027\nAmount due: £240.00"},
      {"wintergreen-wt-19-new.txt",
       "Wintergreen Tutors\nInvoice No. WT-19\nCancels and replaces invoice no. WT-19 of 02.01.2027\n"
       "Due date: 21.01.2027\nAmount due: £260.00"},
      {"lumiere-fa-88.txt", "Lumière Habitat\nInvoice No. FA-88\nMontant TTC : 75,00 €\nÉchéance : 23/01/2027"},
      {"lumiere-fa-88b.txt",
       "Lumière Habitat\nInvoice No. FA-88B\nCette facture annule et remplace la facture n° FA-88.\n"
       "Montant TTC : 70,00 €\nÉchéance : 23/01/2027"},
      {"greyvale-gv-77.txt", "Greyvale Cleaning\nInvoice No. GV-77\nDue date: 25.01.2027\nAmount due: £120.00"},
      {"greyvale-gv-77-copy2.txt", "Greyvale Cleaning\nInvoice No. GV-77\nDue date: 25.01.2027\nAmount due: £132.00"},
      {"cobalt-1043.txt", "Cobalt IT\nInvoice #1043\nDue date: 27.01.2027\nAmount due: £90.00"},
      {"cobalt-1044.txt", "Cobalt IT\nInvoice #1044\nIssued in place of invoice 1043.\nDue date: 27.01.2027\nAmount due: £95.00"},
      {"kelso-kl-5.txt", "Kelso Signs\nInvoice No. KL-5\nDue date: 26.01.2027\nAmount due: £60.00"},
      {"kelso-kl-5 (1).txt", "Kelso Signs\nInvoice No. KL-5\nDue date: 26.01.2027\nAmount due: £60.00"}},
     {"cobalt-1044.txt", "greyvale-gv-77-copy2.txt", "greyvale-gv-77.txt", "kelso-kl-5.txt", "lumiere-fa-88b.txt",
      "silverbirch-sb-401.txt", "wintergreen-wt-19-new.txt"},
     {},
     7,
     {"cobalt-1044.txt", "greyvale-gv-77-copy2.txt", "greyvale-gv-77.txt", "kelso-kl-5.txt", "lumiere-fa-88b.txt",
      "silverbirch-sb-401.txt", "wintergreen-wt-19-new.txt"},
     {"cobalt-1043.txt", "cobalt-1044.txt", "greyvale-gv-77-copy2.txt", "greyvale-gv-77.txt", "kelso-kl-5 (1).txt", "kelso-kl-5.txt", "lumiere-fa-88.txt",
      "lumiere-fa-88b.txt", "silverbirch-sb-400.txt", "silverbirch-sb-401.txt", "wintergreen-wt-19-new.txt",
      "wintergreen-wt-19.txt"},
     {"cobalt-1044.txt 2027-01-27 £95", "greyvale-gv-77-copy2.txt 2027-01-25 £132", "greyvale-gv-77.txt 2027-01-25 £120", "kelso-kl-5.txt 2027-01-26 £60",
      "lumiere-fa-88b.txt 2027-01-23 €70", "silverbirch-sb-401.txt 2027-01-22 £850",
      "wintergreen-wt-19-new.txt 2027-01-21 £260"}},
    {"bills in other wordings, currencies and plans are listed with what they ask",
     {{"wodociagi-wm-31.txt",
       "Wodociągi Miejskie\nFaktura nr WM/2027/31\nDo zapłaty: 213,40 zł\nTermin płatności: 26.01.2027"},
      {"stadtwerke-sl-4471.txt",
       "Stadtwerke Lindau\nRechnungsnummer SL-4471\nZu zahlender Betrag .......... 120,00 EUR\nZahlbar bis 24.01.2027"},
      {"gakki-tg-301.txt", "Tokyo Gakki\nInvoice No. TG-301\nAmount due: ¥38,500\nPlease pay by 29 January 2027."},
      {"fenwick-driving-fd-18.txt",
       "Fenwick Driving School\nInvoice No. FD-18\nInvoice date: 2 January 2027\nCourse fee £900.00, payable in "
       "three parts of £300.00 due 15 January, 15 February and 15 March."}},
     {"fenwick-driving-fd-18.txt", "fenwick-driving-fd-18.txt", "fenwick-driving-fd-18.txt", "gakki-tg-301.txt",
      "stadtwerke-sl-4471.txt", "wodociagi-wm-31.txt"},
     {},
     6,
     {"fenwick-driving-fd-18.txt", "gakki-tg-301.txt", "stadtwerke-sl-4471.txt", "wodociagi-wm-31.txt"},
     {"fenwick-driving-fd-18.txt", "gakki-tg-301.txt", "stadtwerke-sl-4471.txt", "wodociagi-wm-31.txt"},
     {"fenwick-driving-fd-18.txt 2027-01-15 £300", "fenwick-driving-fd-18.txt 2027-02-15 £300",
      "fenwick-driving-fd-18.txt 2027-03-15 £300", "gakki-tg-301.txt 2027-01-29 ¥38,500",
      "stadtwerke-sl-4471.txt 2027-01-24 €120", "wodociagi-wm-31.txt 2027-01-26 213,40 zł"}},
    {"thanks for a payment beside other wordings of what is still owed",
     {{"ashby-dental-ad-19.txt",
       "Ashby Dental\nInvoice No. AD-19\nThank you for your payment of £40.00.\nAmount remaining: £85.00\n"
       "Due date: 13.01.2027"},
      {"kestrel-broadband-kb-7.txt",
       "Kestrel Broadband\nInvoice No. KB-7\nPayment received, thank you.\nLeft to pay: £19.99\nDue date: 14.01.2027"},
      {"millbrook-rent-arrears.txt",
       "Millbrook Homes\nTenancy Ref No. MB-T-208\nWe received your payment of £500.00, thank you.\n"
       "Arrears: £150.00\nPlease pay by 16.01.2027"},
      {"vantage-gym-vg-330.txt",
       "Vantage Gym\nInvoice No. VG-330\nYour payment has been received.\nMembers owe the locker fee of £25.00.\n"
       "Due date: 17.01.2027"}},
     {"ashby-dental-ad-19.txt", "kestrel-broadband-kb-7.txt", "millbrook-rent-arrears.txt", "vantage-gym-vg-330.txt"},
     {},
     4,
     {"ashby-dental-ad-19.txt", "kestrel-broadband-kb-7.txt", "millbrook-rent-arrears.txt", "vantage-gym-vg-330.txt"},
     {"ashby-dental-ad-19.txt", "kestrel-broadband-kb-7.txt", "millbrook-rent-arrears.txt", "vantage-gym-vg-330.txt"},
     {"ashby-dental-ad-19.txt 2027-01-13 £85", "kestrel-broadband-kb-7.txt 2027-01-14 £19.99",
      "millbrook-rent-arrears.txt 2027-01-16 £150", "vantage-gym-vg-330.txt 2027-01-17 £25"}},
    {"a returned payment, a remittance naming one invoice unpaid, a debit still to come",
     {{"pylon-energy-py-55.txt", "Pylon Energy\nInvoice No. PY-55\nDue date: 21.01.2027\nAmount due: £64.00"},
      {"pylon-payment-returned.txt",
       "Pylon Energy\nInvoice No. PY-55\nAmount paid: £64.00\nPayment received.\n"
       "Your bank returned the payment; it has been recalled."},
      {"orbit-orb-7001.txt", "Orbit Print\nInvoice No. ORB-7001\nDue date: 10.01.2027\nAmount due: £40.00"},
      {"orbit-orb-7002.txt", "Orbit Print\nInvoice No. ORB-7002\nDue date: 19.01.2027\nAmount due: £55.00"},
      {"orbit-remittance.txt",
       "Orbit Print\nRemittance advice\nInvoice No. ORB-7001 £40.00 paid\nInvoice No. ORB-7002 £55.00 unpaid\n"
       "Thank you for your payment."},
      {"solent-energy-se-4.txt", "Solent Energy\nAccount No. SE-4410\nDue date: 22.01.2027\nAmount due: £42.00"},
      {"solent-debit-notice.txt",
       "Solent Energy\nAccount No. SE-4410\nAmount: £42.00\nWe will debit £42.00 from your account on or after "
       "22.01.2027.\nPayment confirmed."}},
     {"orbit-orb-7001.txt", "orbit-orb-7002.txt", "pylon-energy-py-55.txt", "solent-energy-se-4.txt"},
     {"orbit-orb-7001.txt"},
     4,
     {"orbit-orb-7001.txt", "orbit-orb-7002.txt", "pylon-energy-py-55.txt", "solent-energy-se-4.txt"},
     {"orbit-orb-7001.txt", "orbit-orb-7002.txt", "pylon-energy-py-55.txt", "solent-energy-se-4.txt"}},
    {"a deposit receipt naming the invoice is no payment of it",
     {{"decor-dc-2.txt", "Decor Direct\nInvoice No. DC-2\nDue date: 19.01.2027\nAmount due: £400.00"},
      {"decor-deposit.txt", "Decor Direct\nInvoice No. DC-2\nDeposit received: £100.00\nThank you for your payment."}},
     {"decor-dc-2.txt"},
     {},
     1,
     {"decor-dc-2.txt"},
     {"decor-dc-2.txt"}},
    // One payment pays one bill: of bills alike it pays none and each looks paid; it is used up
    // once it paid, in this pass or a later one.
    {"one payment of an account whose two months have the same amount",
     {{"stonemere-water-2027-01.txt",
       "Stonemere Water\nAccount No. SM-40022\nBill for January 2027\nDue date: 20.01.2027\nAmount due: £42.00"},
      {"stonemere-water-2027-02.txt",
       "Stonemere Water\nAccount No. SM-40022\nBill for February 2027\nDue date: 20.02.2027\nAmount due: £42.00"},
      {"stonemere-payment.txt",
       "Payment confirmation\nPayee: Stonemere Water\nAccount No. SM-40022\nAmount paid: £42.00\nThank you."},
      {"alderbank-gas-2027-01.txt", "Alderbank Gas\nAccount No. AG-7001\nDue date: 22.01.2027\nAmount due: £42.00"},
      {"alderbank-gas-2027-02.txt", "Alderbank Gas\nAccount No. AG-7001\nDue date: 22.02.2027\nAmount due: £45.00"},
      {"alderbank-payment.txt",
       "Payment confirmation\nPayee: Alderbank Gas\nAccount No. AG-7001\nAmount paid: £42.00\nThank you."},
      {"quill-qp-10.txt", "Quill Press\nInvoice No. QP-10\nDue date: 23.01.2027\nAmount due: £30.00"},
      {"quill-qp-11.txt", "Quill Press\nInvoice No. QP-11\nDue date: 23.01.2027\nAmount due: £30.00"},
      {"quill-payment.txt", "Payment confirmation\nPayee: Quill Press\nInvoice No. QP-11\nAmount paid: £30.00\nThank you."}},
     {"alderbank-gas-2027-02.txt", "quill-qp-10.txt", "stonemere-water-2027-01.txt", "stonemere-water-2027-02.txt"},
     {"stonemere-water-2027-01.txt", "stonemere-water-2027-02.txt"},
     6,
     {"quill-qp-10.txt", "stonemere-water-2027-01.txt"},
     {"alderbank-gas-2027-01.txt", "alderbank-gas-2027-02.txt", "quill-qp-10.txt", "quill-qp-11.txt",
      "stonemere-water-2027-01.txt", "stonemere-water-2027-02.txt"}},
    {"one instalment's payment pays the earliest instalment only, pass after pass",
     {{"hollins-music-hm-52.txt",
       "Hollins Music School\nInvoice No. HM-52\nInstalment 1: £95.00 due 15/01/2027\nInstalment 2: £95.00 due "
       "05/02/2027\nInstalment 3: £95.00 due 15/03/2027"},
      {"hollins-payment.txt",
       "Payment confirmation\nPayee: Hollins Music School\nInvoice No. HM-52\nAmount paid: £95.00\n"
       "Thank you for your payment."}},
     {"hollins-music-hm-52.txt", "hollins-music-hm-52.txt"},
     {},
     3,
     {"hollins-music-hm-52.txt"},
     {"hollins-music-hm-52.txt"},
     {"hollins-music-hm-52.txt 2027-02-05 £95", "hollins-music-hm-52.txt 2027-03-15 £95"}},
    {"payments saved after the bills: months alike ask, a plan pays its earliest",
     {{"redbrook-water-2027-01.txt",
       "Redbrook Water\nCustomer No. RW-118\nDue date: 18.01.2027\nAmount due: £38.00"},
      {"redbrook-water-2027-02.txt",
       "Redbrook Water\nCustomer No. RW-118\nDue date: 18.02.2027\nAmount due: £38.00"},
      {"kerrow-tutors-kt-9.txt",
       "Kerrow Tutors\nInvoice No. KT-9\nInstalment 1: £120.00 due 12/01/2027\nInstalment 2: £120.00 due "
       "02/02/2027"}},
     {"kerrow-tutors-kt-9.txt", "redbrook-water-2027-01.txt", "redbrook-water-2027-02.txt"},
     {"redbrook-water-2027-01.txt", "redbrook-water-2027-02.txt"},
     4,
     {"kerrow-tutors-kt-9.txt", "kerrow-tutors-kt-9.txt", "redbrook-water-2027-01.txt"},  // before and after
     {"kerrow-tutors-kt-9.txt", "redbrook-water-2027-01.txt", "redbrook-water-2027-02.txt"},
     {"kerrow-tutors-kt-9.txt 2027-02-02 £120", "redbrook-water-2027-01.txt 2027-01-18 £38",
      "redbrook-water-2027-02.txt 2027-02-18 £38"},
     {{"redbrook-payment.txt",
       "Payment confirmation\nPayee: Redbrook Water\nCustomer No. RW-118\nAmount paid: £38.00\nThank you."},
      {"kerrow-payment.txt",
       "Payment receipt\nKerrow Tutors\nInvoice No. KT-9\nAmount paid: £120.00\nThank you for your payment."}}},
    {"a payment that paid last month's bill pays no bill saved later",
     {{"ashcombe-energy-2027-01.txt",
       "Ashcombe Energy\nAccount No. AE-5120\nDue date: 19.01.2027\nAmount due: £55.00"},
      {"ashcombe-payment.txt",
       "Payment confirmation\nPayee: Ashcombe Energy\nAccount No. AE-5120\nAmount paid: £55.00\nThank you."}},
     {"ashcombe-energy-2027-02.txt"},
     {},
     2,
     {"ashcombe-energy-2027-02.txt"},
     {"ashcombe-energy-2027-01.txt", "ashcombe-energy-2027-02.txt"},
     {"ashcombe-energy-2027-02.txt 2027-02-05 £55"},
     {{"ashcombe-energy-2027-02.txt",
       "Ashcombe Energy\nAccount No. AE-5120\nDue date: 05.02.2027\nAmount due: £55.00"}}},
};

// Makes one test per row, named by its position from zero, so the third row runs as
// Sets/BillReminders with the ending /set2. The description cannot serve as the name, because
// GoogleTest allows just letters, digits and underscores there. A row inserted in the middle
// renames all tests after it; adding at the end keeps the names stable.
INSTANTIATE_TEST_SUITE_P(Sets, BillReminders, ::testing::ValuesIn(kBillSets),
                         [](const ::testing::TestParamInfo<BillSet>& info) { return "set" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvel
