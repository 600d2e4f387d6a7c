/*
 * Feeds short document texts to the reader and checks either the fields of the record or the
 * verdict the settling rules reach from it. Most cases go through record_of, which hands over no
 * detected dates; the due-date test runs the detector first and passes its items on, and the
 * stored-bill test goes in through bill_facts. The clock and today() stand on one fixed day, so
 * what is past or still to come does not shift with the day of the run.
 */
#include "lifeadmin/dates/document_record_reader.h"

#include <gtest/gtest.h>

#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/settling_rules.h"
#include "support/fake_clock.h"

namespace quorvel {
namespace {

constexpr int64_t kNow = 1'799'582'400;  // 2027-01-10 12:00 UTC

// The list of detected dates is empty here, so a case that depends on what the detector read must
// call the detector itself, as the due-date test below does.
DocumentRecord record_of(const std::string& text) {
  static const testing::FakeClock clock{kNow};
  return read_document_record("/h/Documents/document.txt", text, {}, clock);
}

// Must stay the day of kNow. Rows such as "will be collected on 17.01.2027" count on their date
// lying after it.
CalendarDate today() { return CalendarDate{std::chrono::year(2027), std::chrono::January, std::chrono::day(10)}; }

// A document is paid only when a paid marker refers to it and it states no amount still owed.
TEST(DocumentRecordReader, PaidOnlyByAMarkerAboutItAndNothingOwed) {
  // Many rows are near twins, so a changed rule shows up on one side only: £120.00 beside "Total"
  // with a stamp is paid, while the same £120.00 beside "Amount due" is not. Rows with both a zero
  // and a later figure check that the £0.00 does not hide the £61.30 or $91.10 asked for further
  // down.
  const std::pair<const char*, bool> cases[] = {
      {"Invoice No. NW-1005\nTotal: £120.00\nPAID", true},           // a stamp alone on its line
      {"Invoice No. NW-1005\nTotal: £120.00\n*** PAID 12/01/2027 ***", true},
      {"Invoice No. NW-1005\nStatus: Paid", true},
      {"Thank you for your payment of £61.30.", true},
      {"Zahlungsbestätigung\nBetrag: 64,00 €\nVielen Dank, Zahlung erhalten.", true},
      {"Balance Due: ₹0.00\nPayment received with thanks", true},   // a zero balance owes nothing
      {"Invoice No. NW-1005\nAmount due: £120.00\nPAID", false},     // owed above zero
      {"Previous balance outstanding: £0.00\nTotal amount due: £61.30\nPAID", false},
      {"Balance due $0.00\nNew charges $91.10\nTotal amount due $91.10\nStatus: Paid", false},
      {"IF ALREADY PAID PLEASE DISREGARD THIS NOTICE", false},      // conditional
      {"BUSINESS REPLY - POSTAGE PAID", false},                    // postal
      {"Use the PRE-PAID ENVELOPE", false},
      {"DATE DESCRIPTION CHARGED PAID BALANCE", false},            // a column header
      {"Invoice No. PE-INV-1102\nPrevious invoice PE-INV-1101 £56.10 Status: Paid", false},  // another invoice
      {"Payment received with thanks.\nRemaining balance: £250.00", false},
      {"Payment received with thanks.\nOutstanding £40.00", false},
      {"PAID\nThe bill is open again. Please pay by 20.01.2027", false},
      {"Payment received with thanks.\nYour next instalment of £150.00 is due on 01.02.2027.", false},
      {"Your last bill was paid on 12.12.2026, thank you.", false},  // about another payment
      {"We have not received your payment.", false},
      {"Refund\nRefund amount: £20.00\nStatus: Paid", false},
      {"Chargeback\nPayment of £60.00 reversed.\nPAID", false},
      {"Payment of £39.75 will be collected on 17.01.2027. Payment confirmed.", false},  // still to come
      {"PAID BY CARD ON ARRIVAL", false},
      // Other wordings of what is still owed.
      {"Thank you for your payment of £40.00.\nAmount remaining: £85.00", false},
      {"Payment received, thank you.\nLeft to pay: £19.99", false},
      {"We received your payment of £500.00, thank you.\nArrears: £150.00", false},
      {"Your payment has been received.\nYou still owe £25.00.", false},
      {"Payment received with thanks.\nBalance outstanding £12.00", false},
      {"Payment received. We will debit £42.00 from your account on or after 22.01.2027.", false},
      {"", false},
  };
  for (const auto& [text, paid] : cases) EXPECT_EQ(document_is_paid(record_of(text), today()), paid) << text;
}

// The detector reads the due date's amount from the total: a paid copy's total is no amount owed.
TEST(DocumentRecordReader, APaidCopysTotalBesideItsDueDateIsNotOwed) {
  static const testing::FakeClock clock{kNow};
  // Both rows have the same due date, sum and paid word; the label "Total" or "Amount due" before
  // £45.00 is what turns the verdict.
  const std::pair<const char*, bool> cases[] = {
      {"Sparrow Web Design\nInvoice No. SW-2027-0311\nDue date: 14.01.2027\nTotal: £45.00\n\n*** PAID ***", true},
      {"Sparrow Web Design\nInvoice No. SW-2027-0311\nDue date: 14.01.2027\nAmount due: £45.00\nPAID", false},
  };
  for (const auto& [text, paid] : cases) {
    // The detector has to run first, and on the same path, text and clock, because its items go
    // into the record beside what the reader finds in the text.
    const auto items = detect_document_dates("/h/Documents/sparrow.txt", text, clock);
    const DocumentRecord record = read_document_record("/h/Documents/sparrow.txt", text, items, clock);
    EXPECT_EQ(document_is_paid(record, today()), paid) << text;
  }
}

// A bill's amount: its stored amount, else what its excerpt asks for.
TEST(DocumentRecordReader, ABillsAmountFromItsRowOrItsExcerpt) {
  struct Case {
    std::optional<std::string> amount, details;
    std::optional<Money> expected;
  };
  // Expected sums are in hundredths, so £45 is 4500. With a total of £45.00 and £25.00 paid, the
  // £20.00 due wins and gives 2000. Totals of £45.00 and £50.00 disagree and give none, and a
  // balance of £0.00 also gives none, not a Money of zero.
  const Case cases[] = {
      {"£45", std::nullopt, Money{4500, "GBP"}},
      {std::nullopt, "Rechnung Januar 2027 Zu zahlen: 64,00 €", Money{6400, "EUR"}},
      {std::nullopt, "Invoice No. SW-2027-0311 Total: £45.00", Money{4500, "GBP"}},
      {std::nullopt, "Total: £45.00 Amount paid: £25.00 Amount due: £20.00", Money{2000, "GBP"}},
      {std::nullopt, "Line 1 Total: £45.00 Line 2 Total: £50.00", std::nullopt},  // which one is asked for?
      {std::nullopt, "Balance due: £0.00", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The fields are filled by position: reference, amount, date, party, file name, details.
    // Reference and amount share a type, so swapping them would still compile and test the wrong
    // thing.
    const BillFacts facts = bill_facts({std::nullopt, c.amount, "2027-01-14", std::nullopt, "bill.pdf", c.details});
    EXPECT_EQ(facts.amount, c.expected) << c.amount.value_or("-") << " " << c.details.value_or("-");
  }
}

TEST(DocumentRecordReader, WhatTheDocumentIs) {
  // Several rows hold words of two types to fix which one wins: "Payment received" beside a
  // returned payment is still a reversal, and a statement with a paid line stays a statement.
  const std::pair<const char*, DocumentType> cases[] = {
      {"Invoice No. NW-1005\nAmount due: £120.00", DocumentType::bill},
      {"Delivery note\nOrder No. 55-1200", DocumentType::other},
      {"Invoice No. NW-1005\nAmount paid: £120.00\nPayment successful", DocumentType::payment_confirmation},
      {"Statement of account\nNTS-10100 £50.00 Status: Paid", DocumentType::statement},
      {"FINAL NOTICE\nAmount due: £84.00", DocumentType::notice},
      {"Credit note\nCredit: £30.00", DocumentType::credit_or_refund},
      {"Your payment was returned. Payment received", DocumentType::reversal},
      {"Payment of £64.00 received.\nYour bank returned the payment; it has been recalled.", DocumentType::reversal},
      {"The direct debit of £31.00 was rejected by your bank.", DocumentType::reversal},
      {"We have charged back your card payment.", DocumentType::reversal},
  };
  for (const auto& [text, type] : cases) EXPECT_EQ(record_of(text).type, type) << text;
}

// Amounts by their role, with the currency standing next to them.
TEST(DocumentRecordReader, AmountsByRoleWithTheirOwnCurrency) {
  // The address begins with the letters EUR, yet the pound amounts after it must keep GBP: a
  // currency counts only where it stands next to its number.
  const DocumentRecord record = record_of(
      "EUROPA HOUSE, London\nSubtotal £1,166.67\nVAT £233.33\nTotal £3,400.00\nLess deposit received £2,000.00\n"
      "Balance due: £1,400.00\nCredit £25.00 CR\nPrevious balance: CHF 1'234.50\nAmount paid: 4 450,00 SEK");
  // The order matters, since the loop compares by index and the record lists amounts as the text
  // does. The apostrophe in 1'234.50 and the space in 4 450,00 only group digits, giving 123450
  // and 445000.
  const std::vector<std::pair<AmountRole, Money>> expected = {
      {AmountRole::subtotal, {116667, "GBP"}}, {AmountRole::tax, {23333, "GBP"}},
      {AmountRole::total, {340000, "GBP"}},    {AmountRole::deposit, {200000, "GBP"}},
      {AmountRole::owed_now, {140000, "GBP"}}, {AmountRole::credit, {2500, "GBP"}},
      {AmountRole::previous_balance, {123450, "CHF"}}, {AmountRole::paid, {445000, "SEK"}},
  };
  // ASSERT stops the test here on a wrong count; the loop would otherwise index past the end of a
  // shorter list.
  ASSERT_EQ(record.amounts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(record.amounts[i].role, expected[i].first) << i;
    EXPECT_EQ(record.amounts[i].money, expected[i].second) << i;
  }
}

TEST(DocumentRecordReader, StoredAmountsAndReferencesReadAsTheRecordHoldsThem) {
  EXPECT_EQ(read_money("£1,234.56"), (Money{123456, "GBP"}));
  EXPECT_EQ(read_money("€1.234,56"), (Money{123456, "EUR"}));
  // Groups need not have three digits: 1,50,000 is 150000 rupees, held as 15000000 hundredths.
  EXPECT_EQ(read_money("₹1,50,000"), (Money{15000000, "INR"}));
  EXPECT_EQ(read_money("64,00 €"), (Money{6400, "EUR"}));
  // A bare number is read as whole units, 2500 becoming 250000, with an empty currency.
  EXPECT_EQ(read_money("2500"), (Money{250000, ""}));
  EXPECT_EQ(read_money("n/a"), std::nullopt);
  // An empty currency agrees with a named one, so an amount stored without its sign can still
  // match; two different named currencies do not.
  EXPECT_TRUE(same_money({6400, ""}, {6400, "EUR"}));
  EXPECT_FALSE(same_money({6400, "GBP"}, {6400, "EUR"}));
  const LabelledReference reference = labelled_reference("INVOICE No. 1234 5678");
  // The key is lower-cased and loses its spaces but keeps its punctuation, so differences in case
  // or digit grouping do not part two copies of one reference.
  EXPECT_EQ(reference.key, "invoiceno.12345678");
  EXPECT_TRUE(reference.own_number);
}

// Each reference takes the status its line gives it; a line that names no other reference gives
// it to the document.
TEST(DocumentRecordReader, StatusLinesGoToTheReferencesTheyName) {
  const DocumentRecord record =
      record_of("Statement of account\nNTS-10100 £50.00 Status: Paid\nNTS-10101 £70.00 Status: Open");
  ASSERT_EQ(record.references.size(), 2u);
  EXPECT_EQ(record.references[0].key, "nts-10100");
  EXPECT_EQ(record.references[0].status, LineStatus::paid);
  EXPECT_EQ(record.references[1].status, LineStatus::open);
  // The paid line speaks for NTS-10100 alone, so the document gets no marker of its own, though
  // shows_payment still sees that something was paid.
  EXPECT_FALSE(record.paid_marker);
  EXPECT_TRUE(shows_payment(record));
  // A status word that ends a line naming a reference; on a line naming none it is no status.
  const DocumentRecord remittance =
      record_of("Remittance advice\nInvoice No. ORB-7001 £40.00 paid\nInvoice No. ORB-7002 £55.00 unpaid");
  ASSERT_EQ(remittance.references.size(), 2u);
  EXPECT_EQ(remittance.references[0].status, LineStatus::paid);
  // "unpaid" ends in "paid" and must not be taken for it.
  EXPECT_EQ(remittance.references[1].status, LineStatus::open);
  EXPECT_FALSE(record_of("BUSINESS REPLY - POSTAGE PAID").paid_marker);
}

}  // namespace
}  // namespace quorvel
