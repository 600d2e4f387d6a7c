#include "lifeadmin/dates/payments.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(DocumentReference, LabelAndNumberOfTheFirstReference) {
  EXPECT_EQ(document_reference("Tax invoice\nInvoice No: INV-2024-0117\nOrder No 99"), "Invoice No. INV-2024-0117");
  EXPECT_EQ(document_reference("A/C No. 1234 5678 9012 statement"), "Account No. 1234 5678 9012");
  EXPECT_EQ(document_reference("Policy number - P/77/2026"), "Policy No. P/77/2026");
  EXPECT_EQ(document_reference("REF #ab12"), "Ref No. ab12");
  EXPECT_EQ(document_reference("Invoice No. 12"), std::nullopt);  // fewer than four characters
  EXPECT_EQ(document_reference(""), std::nullopt);
}

TEST(DocumentReference, TheLabelEndsAtAWordAndTheNumberHoldsADigit) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      // "No" and "ID" at the start of the next word are no label.
      {"TAX INVOICE\nNorthwind Ltd\n4 Harbour Road", std::nullopt},
      {"Bill\nNovember 2026 statement", std::nullopt},
      {"Customer Identity verified", std::nullopt},
      {"TAX INVOICE\nNorthwind Ltd\nInvoice No: NW-1001", "Invoice No. NW-1001"},
      {"Customer ID: 55213", "Customer No. 55213"},
      {"Order number ABCD-EF", std::nullopt},                    // no digit: a word, not a number
      {"Order No. ABCD, Ref No. 99-12", "Ref No. 99-12"},          // the first one with a digit
      {"Card No. XXXX XXXX XXXX 1234", "Card No. XXXX XXXX XXXX 1234"},  // the digits at the end count
  };
  for (const auto& [text, reference] : cases) EXPECT_EQ(document_reference(text), reference) << text;
}

// A bill's own number wins over the account's, which every bill of that account carries.
TEST(DocumentReference, TheBillsOwnNumberBeforeAnAccountNumber) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Stromwerk Energie GmbH\nAccount No. 4455 6677\nInvoice No. SW-2027-0311\nOrder No. 7781",
       "Invoice No. SW-2027-0311"},
      {"Customer ID: 55213\nOrder No. 7781-A\nBill No. B-2027-04", "Bill No. B-2027-04"},
      {"Customer ID: 55213\nOrder No. 7781-A", "Order No. 7781-A"},             // another document's number
      {"Consumer No. 1200 3400\nCard No. XXXX 1234", "Consumer No. 1200 3400"},  // only account numbers: the first
      {"Policy No. P/77/2026\nReceipt No. R-2231", "Receipt No. R-2231"},
      // A label glued to its digits is read, a label running into a word is not.
      {"Invoice No1234567", "Invoice No. 1234567"},
      {"Customer ID12345", "Customer No. 12345"},
      {"INVOICE\nNorthwind Ltd\nCustomer ID12345", "Customer No. 12345"},
      // The groups of a number stay on its line.
      {"Account No. 4455 6677\n2027 annual statement", "Account No. 4455 6677"},
  };
  for (const auto& [text, reference] : cases) EXPECT_EQ(document_reference(text), reference) << text;
}

// Only an invoice or bill number names one bill; the numbers every bill of an account, policy or
// tenancy carries do not.
TEST(OwnNumberReferences, InvoiceAndBillNumbersOnly) {
  using References = std::vector<std::string>;
  EXPECT_EQ(document_references("Customer Reference No. 7781-2290\nContract No. 5512-77"),
            (References{"Reference No. 7781-2290", "Contract No. 5512-77"}));
  EXPECT_TRUE(is_own_number_reference("Invoice No. SW-2027-0311"));
  EXPECT_TRUE(is_own_number_reference("BILL No. 12345678"));
  EXPECT_FALSE(is_own_number_reference("Ref No. FLAT3-T0042"));
  EXPECT_FALSE(is_own_number_reference("Invoice 4455"));
}

TEST(NamedMonths, MonthAndYearInEnglishOrGerman) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Rent for January 2027", {"2027-01"}},
      {"Abschlag März 2027, Dez. 2026 and Mai 2027", {"2027-03", "2026-12", "2027-05"}},
      {"Sept 2026 and September 2026", {"2026-09"}},  // once each
      {"Marketing 2027, May be 2027", {}},          // words that only begin like a month
      {"Due date: 15.01.2027", {}},
  };
  for (const auto& [text, months] : cases) EXPECT_EQ(named_months(text), months) << text;
}

TEST(BillNameKey, CopyMarkersRemovedAndFourDigitsRequired) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Invoice_2024_0117.pdf", "invoice_2024_0117"},
      {"invoice_2024_0117 (1).pdf", "invoice_2024_0117"},
      {"Invoice_2024_0117-paid.pdf", "invoice_2024_0117"},
      {"invoice_2024_0117_copy 2.pdf", "invoice_2024_0117"},
      {"Invoice 2024 (2) - Paid receipt.PDF", "invoice 2024"},
      {"bill-paid.pdf", std::nullopt},
      {"Receipt.pdf", std::nullopt},
      {"bill 123.pdf", std::nullopt},  // three digits only
      {"invoice_2024_0117 - Copy.pdf", "invoice_2024_0117"},
      {"phone-bill-2025-4 paid.pdf", "phone-bill-2025-4"},
      // A number of its own names another document, not a copy.
      {"phone-bill-2025-3.pdf", "phone-bill-2025-3"},
      {"Telekom_2027_1.pdf", "telekom_2027_1"},
      {"Telekom_2027_2 (1).pdf", "telekom_2027_2"},
      {"Telekom_2027_3_copy.pdf", "telekom_2027_3"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(bill_name_key(name), key) << name;
}

TEST(RelabelCustomerPayments, TheOwnBusinessThatIssuedNamesTheCustomer) {
  const std::string text = "Zen Labs\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road\nDue date 10/10/2026";
  const DetectedDate due{"Bill", "₹500", CalendarDate{std::chrono::year(2026), std::chrono::October, std::chrono::day(10)},
                         DateKind::due};
  const DetectedDate expiry{"Document", std::nullopt, due.date, DateKind::expiry};

  std::vector<DetectedDate> items{due, expiry};
  relabel_customer_payments(items, text, {});
  EXPECT_EQ(items[0].what, "Bill");

  relabel_customer_payments(items, text, {"northstar", "zenlabs"});
  EXPECT_EQ(items[0].what, "Payment from Acme Traders");
  EXPECT_EQ(items[1].what, "Document");  // only due items are payments

  std::vector<DetectedDate> unnamed{due};
  relabel_customer_payments(unnamed, "Zen Labs invoice 7, due date 10/10/2026", {"zenlabs"});
  EXPECT_EQ(unnamed[0].what, "Payment from your customer");
}

}  // namespace
}  // namespace quorvel
