#include "lifeadmin/dates/payments.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(LooksPaid, UnpaidWordingWinsThenBalancePhraseAndStamp) {
  const std::pair<const char*, bool> cases[] = {
      {"PAID Payment pending", false},  // unpaid wording wins over a stamp
      {"Balance Due: ₹0.00 thank you", true},
      {"Balance Due: ₹10.00", false},
      {"Total payable 0", true},  // zero at the very end
      {"AMOUNT PAID 1,200", false},
      {"Status: Paid", true},
      {"This invoice has been paid.", true},
      {"Paid on 12/03/2026", true},
      {"paid on Sep 12", true},
      {"Payment received with thanks", true},
      {"Invoice 42 PAID", true},  // a stamp as the last word
      {"Invoice 42 TO BE PAID", false},
      {"PAID BY CARD", false},
      {"Thank you. PAID.", true},
      {"PAID: 500", false},
      {"PAID $500", false},
      {"PAID ₹500 PAID", true},  // the second stamp counts
      {"paid in full", false},     // the stamp is capitals only
      {"", false},
  };
  for (const auto& [text, paid] : cases) EXPECT_EQ(looks_paid(text), paid) << text;
}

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
