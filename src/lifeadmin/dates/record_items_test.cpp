#include "lifeadmin/dates/record_items.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/iso_date.h"
#include "support/fake_clock.h"

namespace quorvel {
namespace {

constexpr int64_t kNow = 1'799'582'400;  // 2027-01-10 12:00 UTC

const testing::FakeClock& test_clock() {
  static const testing::FakeClock clock{kNow};
  return clock;
}

DocumentRecord record_of(const std::string& text) {
  return read_document_record("/h/Documents/document.txt", text, {}, test_clock());
}

std::optional<std::string> shown(const std::string& text, DateKind kind) { return shown_amount(record_of(text), kind); }

struct AmountCase {
  std::string text;
  DateKind kind;
  std::optional<std::string> amount;
};

void expect_shown(std::span<const AmountCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(shown(c.text, c.kind), c.amount) << c.text;
}

// The amount shown is read by its role: what is owed now after deposits, payments and credits; a
// credit is never shown as owed.
TEST(ShownAmount, TheBalanceOwedAfterDepositsPaymentsAndCredits) {
  const AmountCase cases[] = {
      {"Total: £2,400.00\nLess deposit received: £1,000.00\nBalance due: £1,400.00", DateKind::due, "£1,400"},
      {"Total amount due: £2,400.00\nLess deposit received: £1,000.00\nBalance due: £1,400.00", DateKind::due, "£1,400"},
      {"Previous balance: £80.00\nPayment received: £80.00\nNew charges: £61.30\nAmount due: £61.30", DateKind::due, "£61.30"},
      {"Amount due: £120.00\nThank you. Amount paid: £100.00\nBalance due: £20.00", DateKind::due, "£20"},
      // A payment after the amount due with no balance after it: what is left cannot be told.
      {"Amount due: £61.30\nPayment received: £50.00 on 2 Jan 2027", DateKind::due, std::nullopt},
      {"Amount due £300.00\nAmount paid £100.00", DateKind::due, std::nullopt},
      {"Invoice total: £640.00\nLess payment on account: £640.00", DateKind::due, std::nullopt},
      {"Invoice total £215.00\nPaid by card £215.00", DateKind::due, std::nullopt},
      {"Contract sum £7,200.00\nLess previous payments £4,000.00", DateKind::due, std::nullopt},
      {"Total due £64.00\nLess Direct Debit already collected £64.00\nNothing to pay.", DateKind::due, std::nullopt},
      // A balance of zero after what was paid: nothing owed.
      {"Rechnungsbetrag: 95,00 €\nBereits bezahlt: 95,00 €\nOffener Betrag: 0,00 €", DateKind::due, std::nullopt},
      {"Gesamtbetrag: 140,00 €\nRestbetrag: 0,00 €", DateKind::due, std::nullopt},
      {"Amount due £88.00\nAmount received £88.00\nBalance £0.00", DateKind::due, std::nullopt},
      // What is due from the user, beside a larger charge or quote.
      {"Charges £310.00\nInsurance paid £260.00\nAmount due from you £50.00", DateKind::due, "£50"},
      {"Quote total £3,600.00\nAmount due now (25%): £900.00", DateKind::due, "£900"},
      {"Gesamtsumme: 95,00 €\nNoch offen: 25,00 €", DateKind::due, "€25"},
      {"Restbetrag: 20,00 €", DateKind::due, "€20"},
      {"Annual charge £1,740.00\nLess single person discount 25%\nAmount payable £1,305.00", DateKind::due, "£1,305"},
      {"Balance due: £25.00 CR", DateKind::due, std::nullopt},                 // a credit
      {"Account balance: £25.00 CR\nTotal: £25.00", DateKind::due, std::nullopt},
      {"Amount due: (£25.00)", DateKind::due, std::nullopt},
      {"Rent: £950.00\nDue date: 01.02.2027", DateKind::due, "£950"},         // its one total
      {"Standing charge £12.00\nTotal to pay £105.42", DateKind::due, "£105.42"},  // the total, not an item
      {"Item: £10.00\nAmount: £12.50\nAmount: £30.00", DateKind::due, std::nullopt},  // totals that differ
      {"Renewal premium: £312.40\nAmount due: £26.03", DateKind::renewal, "£312.40"},
      {"Renewal premium: £312.40\nAmount due: £26.03", DateKind::due, "£26.03"},
      {"Zu zahlender Betrag: 64,00 €", DateKind::due, "€64"},
      {"Att betala: 4 450,00 SEK", DateKind::due, "4 450,00 SEK"},
      {"EUROPA HOUSE, 3 Dock Road\nAmount due: 45.00", DateKind::due, "45"},  // no euros in a word
  };
  expect_shown(cases);
}


// Dot leaders and other filler between a phrase and its amount, as statements lay out their lines.
TEST(ShownAmount, FillerBetweenAPhraseAndItsAmount) {
  const AmountCase cases[] = {
      {"Amount due ...................... £82.40", DateKind::due, "£82.40"},
      {"Balance Due . . . . . . $1,482.19", DateKind::due, "$1,482.19"},
      {"Total due\t\t€ 93,40", DateKind::due, "€93.40"},
      {"Balance owing ______ $77.10", DateKind::due, "$77.10"},
      {"Amount payable —— £64.00", DateKind::due, "£64"},
      {"Amount due ………… £31.00", DateKind::due, "£31"},
      {"Amount due · · · · £48.25", DateKind::due, "£48.25"},
      {"Amount due   :   £55.55", DateKind::due, "£55.55"},
      {"Amount due ....... .50", DateKind::due, std::nullopt},  // no figure of its own
      {"Amount due ....... see overleaf £40.00", DateKind::due, std::nullopt},
  };
  expect_shown(cases);
}

// The one total of a bill: a total below one of its items, or two totals that differ, is no total.
TEST(ShownAmount, TheTotalBesideItsItems) {
  const AmountCase cases[] = {
      {"Standing charge £14.00\nGrand total £96.80", DateKind::due, "£96.80"},
      {"Service charge £8.00\nDelivery fee £42.50\nTotal: £50.50", DateKind::due, "£50.50"},
      {"Call-out fee £120.00\nTotal: £45.00", DateKind::due, std::nullopt},
      {"Labour cost £40.00\nTotal: £40.00\nParts cost £15.00\nTotal: £55.00", DateKind::due, std::nullopt},
      {"Annual fee £30.00", DateKind::due, "£30"},
      {"Late fee £10.00\nAnnual fee £30.00", DateKind::due, std::nullopt},
      {"Renewal premium £412.00\nDue date: 01.03.2027", DateKind::due, "£412"},  // what that date asks
  };
  expect_shown(cases);
}

TEST(ShownAmount, ReadsTheAmountAfterTheFirstPhraseThatStatesOne) {
  const AmountCase cases[] = {
      {"Total Amount Due: Rs. 1,499.00", DateKind::due, "₹1,499"},
      {"Amount Due (in INR) 2,345.50", DateKind::due, "₹2,345.50"},  // currency in brackets
      {"Balance Due $ 0.00", DateKind::due, std::nullopt},          // zero
      {"Amount Due: -250.00", DateKind::due, std::nullopt},         // a credit
      {"Amount Due -250.00", DateKind::due, std::nullopt},          // a minus stuck to the number too
      {"Amount Due - 250.00", DateKind::due, "250"},                // a minus apart is a separator
      {"Grand Total 1,200 1,180 20", DateKind::due, std::nullopt},  // a column of a table
      {"Amount payable 18% GST", DateKind::due, std::nullopt},      // a rate
      {"Total Amount 2500", DateKind::due, std::nullopt},           // whole number, no currency, no words
      {"Total Amount 2500.00", DateKind::due, "2500"},
      {"Total Amount 2500.5", DateKind::due, std::nullopt},  // one decimal without a currency
      {"Total Amount 2500 Amount in words: Rupees Two Thousand Five Hundred Only", DateKind::due, "₹2,500"},
      {"Amount Due ₹500 Net Premium ₹12,000", DateKind::renewal, "₹12,000"},  // premium phrases first
      {"Amount Due ₹500 Net Premium ₹12,000", DateKind::due, "₹500"},
      {"Total due on 15 Aug 2026 : USD 99.99", DateKind::due, "$99.99"},  // the date is skipped
      {"Total Payable ₹ 4 5, 0 0 0", DateKind::due, "₹45,000"},            // digits split apart
      {"Amount due EUR 89", DateKind::due, "€89"},
      {"Invoice of £ 12.40 Amount due 12.40", DateKind::due, "£12.40"},  // the document's currency
      {"Nothing to pay here", DateKind::due, std::nullopt},
  };
  expect_shown(cases);
}

TEST(ShownAmount, ThousandsGroupedByDotsSpacesOrApostrophesAreReadWhole) {
  const AmountCase cases[] = {
      {"Amount due: € 1.234,56", DateKind::due, "€1,234.56"},
      {"Amount due: 1 234,56 €", DateKind::due, "€1,234.56"},
      {"Amount due: € 1\u00a0234,56", DateKind::due, "€1,234.56"},  // no-break space
      {"Amount due: € 1\u202f234,56", DateKind::due, "€1,234.56"},  // narrow no-break space
      {"Amount due: 1'234.56 EUR", DateKind::due, "€1,234.56"},
      {"Amount due: € 1’234", DateKind::due, "€1,234"},
      {"Amount due: € 12.345.678,90", DateKind::due, "€12,345,678.90"},
      {"Amount due: € 1.234,00", DateKind::due, "€1,234"},
      {"Amount due: € 0.000,00", DateKind::due, std::nullopt},  // zero
      // Separators that could mean thousands or decimals, or a number longer than was read.
      {"Amount due: € 1.234", DateKind::due, std::nullopt},
      {"Amount due: € 1.234.567", DateKind::due, std::nullopt},
      {"Amount due: € 1.234,5", DateKind::due, std::nullopt},
      {"Amount due: € 1.234,567", DateKind::due, std::nullopt},
      {"Amount due: $ 1,234.567", DateKind::due, std::nullopt},
      {"Amount due: 12.06.2026 Total due € 89.00", DateKind::due, "€89"},  // a date is no amount
  };
  expect_shown(cases);
}

TEST(ShownAmount, EveryAmountHasTheOneFormOfTheList) {
  const AmountCase cases[] = {
      // A decimal comma is shown as a decimal point.
      {"Amount due: €98,40", DateKind::due, "€98.40"},
      {"Amount due: €250,00", DateKind::due, "€250"},
      {"Amount due: €456,78", DateKind::due, "€456.78"},
      {"Amount due: EUR 1250,00", DateKind::due, "€1,250"},
      {"Total premium ₹ 12,50", DateKind::renewal, "₹12.50"},
      {"Amount due 98,40 with the document in €", DateKind::due, "€98.40"},  // the document's currency
      // The currency after the number is the number's own.
      {"Amount due: 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 250,00 €", DateKind::due, "€250"},
      {"Amount due 1.234,56 EUR", DateKind::due, "€1,234.56"},
      {"Paid in $ earlier. Amount due 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 42 EUR", DateKind::due, "€42"},
      {"Amount due: 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 12.50 USD", DateKind::due, "$12.50"},
      // A letter right after is a word, not a currency.
      {"Amount due: 89.90 Rsvp", DateKind::due, "89.90"},
      // A comma before three digits groups thousands, whatever the currency.
      {"Amount due: € 12,500", DateKind::due, "€12,500"},
      {"Amount due: €1,234", DateKind::due, "€1,234"},
      {"Amount due: €250,000", DateKind::due, "€250,000"},
      {"Amount due: 1,500 €", DateKind::due, "€1,500"},
      {"Amount due: 1,234,56 €", DateKind::due, std::nullopt},  // no number at all
      // Only one way to read them.
      {"Amount due: € 1,234,567", DateKind::due, "€1,234,567"},
      {"Amount due: € 12,500.00", DateKind::due, "€12,500"},
      {"Amount due: $ 12,500", DateKind::due, "$12,500"},
      {"Total Amount Due: ₹ 1,23,456", DateKind::due, "₹1,23,456"},
  };
  expect_shown(cases);
}

// The currency is the one written with the amount, before or after it; another one elsewhere in
// the text never replaces it. One without a sign is kept as written, and cents show two digits.
TEST(ShownAmount, TheCurrencyWrittenWithTheAmount) {
  const struct {
    const char* text;
    std::optional<std::string> amount;
  } cases[] = {
      {"Amount due: 1.234,56 R$", "1.234,56 R$"},
      {"Amount due: 99.90 CHF (approx. USD 110)", "99.90 CHF"},
      {"Bank: Deutsche Bank (EUR) Amount due: 45,00 zł", "45,00 zł"},
      {"Amount due: 12,50 zł", "12,50 zł"},
      {"Amount due: 1 200,00 Kč", "1 200,00 Kč"},
      {"Amount due: 59.95 AUD", "59.95 AUD"},
      {"Amount due: CHF 99.90", "CHF 99.90"},
      {"Amount due: CHF 0.00", std::nullopt},  // zero, in any currency
      {"Amount due: GBP 75.5, last month £31.75", "£75.50"},
      {"Amount due: USD 12.5 (EUR 11.40)", "$12.50"},
      {"Amount due: 89,90 € (USD 97.00)", "€89.90"},
      {"Amount due: ¥38,500", "¥38,500"},
      {"Total due JPY 45,000", "JPY 45,000"},
      {"Amount due: C$ 640.00", "C$ 640.00"},
      {"Do zapłaty: 213,40 zł", "213,40 zł"},
      {"Kwota do zapłaty: 99,00 PLN", "99,00 PLN"},
      {"Montant TTC : 1.150,00 EUR", "€1,150"},
      {"Totale da pagare: € 150,00", "€150"},
      {"Částka k úhradě: 1 250,00 Kč", "1 250,00 Kč"},
      {"Amount due: ¥0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.text, DateKind::due), c.amount) << c.text;
}

TEST(ShownAmount, WordsNextToANumberTooLargeForSixtyFourBitsAreNotConfirmed) {
  const std::string text = "Ref 1234567890123456789012345 Amount in words: Rupees One Hundred Only";
  EXPECT_EQ(shown(text, DateKind::due), std::nullopt);
  EXPECT_EQ(shown(text + " Amount due 100", DateKind::due), "₹100");  // words confirm a whole number
}


struct PlanCase {
  const char* text;
  std::vector<std::pair<std::string, std::optional<std::string>>> rows;  // date, amount
};

std::vector<std::pair<std::string, std::optional<std::string>>> rows_of(const std::string& text) {
  std::vector<DetectedDate> items = detect_document_dates("/h/Documents/plan.txt", text, test_clock());
  apply_record_to_items(record_of(text), items);
  std::vector<std::pair<std::string, std::optional<std::string>>> rows;
  for (const DetectedDate& item : items) {
    if (item.kind == DateKind::due) rows.emplace_back(format_iso_date(item.date), item.amount);
  }
  return rows;
}

// A plan gives one due date per instalment, each with its own amount; anything less certain keeps
// the one due date the document states.
TEST(ApplyRecordToItems, OneDueDatePerInstalment) {
  const PlanCase cases[] = {
      {"Council Tax 2027/28\nYou pay in 3 instalments of £534.00 due on 1 Feb 2027, 1 Mar 2027 and 1 Apr 2027.",
       {{"2027-02-01", "£534"}, {"2027-03-01", "£534"}, {"2027-04-01", "£534"}}},
      {"Council Tax demand\nInstalments\n01/02/2027 £162.00\n01/03/2027 £160.00\n01/04/2027 £160.00\n"
       "Annual charge: £482.00",
       {{"2027-02-01", "£162"}, {"2027-03-01", "£160"}, {"2027-04-01", "£160"}}},
      {"Payment plan\nInstalment 1: €120.50 due 15.02.2027\nInstalment 2: €120.50 due 15.03.2027",
       {{"2027-02-15", "€120.50"}, {"2027-03-15", "€120.50"}}},
      {"Account AC-77\nFirst payment £150.00 on 1 March 2027\nSecond payment £150.00 on 1 April 2027\n"
       "Final payment £140.00 on 1 May 2027",
       {{"2027-03-01", "£150"}, {"2027-04-01", "£150"}, {"2027-05-01", "£140"}}},
      {"Course fee £900.00, payable in three parts of £300.00 due 15 March 2027, 15 April 2027 and 15 May 2027.",
       {{"2027-03-15", "£300"}, {"2027-04-15", "£300"}, {"2027-05-15", "£300"}}},
      {"Term fees £1,200.00\nPayment 1 of 2: £600.00 on 5 March 2027\nPayment 2 of 2: £600.00 on 5 April 2027",
       {{"2027-03-05", "£600"}, {"2027-04-05", "£600"}}},
      // Days without a year take the year of the date the document was issued, in order after it.
      {"Invoice date: 10 January 2027\n3 instalments of £120.00 due on 1 March, 1 April and 1 May.",
       {{"2027-03-01", "£120"}, {"2027-04-01", "£120"}, {"2027-05-01", "£120"}}},
      {"Date: 20 November 2026\n3 monthly instalments of £250.00 due on 1 December, 1 January and 1 February.",
       {{"2026-12-01", "£250"}, {"2027-01-01", "£250"}, {"2027-02-01", "£250"}}},
      {"Issued 5 Jan 2027\nInstalment plan\n1st payment £60.00 on Feb 1st\n2nd payment £60.00 on Mar 1st",
       {{"2027-02-01", "£60"}, {"2027-03-01", "£60"}}},
      // Without the date it was issued, or with two, the year is not known: no instalments.
      {"3 instalments of £120.00 due on 1 March, 1 April and 1 May.\nDue date: 1 Mar 2027", {{"2027-03-01", "£120"}}},
      {"Invoice date: 10 January 2027\nDate: 12 December 2026\n2 instalments of £80.00 on 1 March and 1 April.",
       {}},
      // Dates and amounts that do not make a plan: the one due date stays.
      {"You pay in 3 instalments of £534.00. Due date: 1 Feb 2027.", {{"2027-02-01", "£534"}}},
      {"Bill date 3 January 2027 Total £482.00\nDue date: 01/02/2027\nInstalments available on request.",
       {{"2027-02-01", "£482"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(rows_of(c.text), c.rows) << c.text;
}

}  // namespace
}  // namespace quorvel
