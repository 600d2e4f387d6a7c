#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/parties/counterparty.h"
#include "entities/parties/issuer.h"
#include "entities/parties/party_name.h"

namespace quorvel {
namespace {

TEST(CleanPartyName, CandidateTextToName) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {": ACME TRADING CO, Plot 4", "Acme Trading"},
      {"A B C Traders", std::nullopt},
      {"AB Traders", "AB Traders"},
      {"Name: Acme Traders", "Acme Traders"},
      {"Namecheap Inc", "Namecheap"},
      {"IBM", "IBM"},
      {"THE BOOK HOUSE", "The Book"},
      {"GSTIN: 29ABCDE1234F1Z5", std::nullopt},
      {"XYZ SOLUTIONS PVT LTD", "XYZ Solutions"},
      {"Acme Traders MG Road", "Acme Traders"},
      {"Acme MG Road", "Acme MG"},  // fewer than three words: the street's name stays
      {"Details - Zenith Labs Ltd", "Zenith Labs"},
      {"Acme Traders 12 Park", "Acme Traders"},
      {"One Two Three Four Five Six Seven", "One Two Three Four Five Six"},
      {"Acme: Tools", "Acme"},
      {"(Acme & Sons.)", "Acme & Sons"},
      {"ÉCOLE SUPÉRIEURE", "École Supérieure"},
      {"  ---  ", std::nullopt},
  };
  for (const auto& [candidate, want] : cases) EXPECT_EQ(clean_party_name(candidate), want) << candidate;
}

TEST(IsGenericPartyWord, GenericEmptyOrSymbolsOnly) {
  for (const char* word : {"Invoice:", "(Tax)", "—", "***", "ORIGINAL", "recipient", "PASSPORT", ""}) {
    EXPECT_TRUE(is_generic_party_word(word)) << word;
  }
  for (const char* word : {"Acme", "tax1", "Taxes"}) EXPECT_FALSE(is_generic_party_word(word)) << word;
  EXPECT_EQ(title_case_word("SOLUTIONS"), "Solutions");
  EXPECT_EQ(title_case_word("THE"), "The");
  EXPECT_EQ(title_case_word("XYZ"), "XYZ");
}

TEST(DocumentIssuer, SuffixedCompanyFirstThenFirstPartyLine) {
  const auto suffixed = find_bill_to_marker("Tax Invoice Acme Traders Pvt Ltd\nGSTIN 29AB\nBill To: North Star LLP");
  EXPECT_EQ(find_issuer_by_company_suffix(suffixed, std::nullopt), "Acme Traders");
  EXPECT_EQ(guess_document_issuer(suffixed), "Acme Traders");
  // A suffixed name below the marker does not count, nor one that is the own business.
  EXPECT_EQ(find_issuer_by_company_suffix(suffixed, std::string_view("acmetraders")), std::nullopt);
  const auto two = find_bill_to_marker("From Zen Labs Inc, reseller of Acme Traders Ltd.\nBill To: x");
  EXPECT_EQ(find_issuer_by_company_suffix(two, std::string_view("zenlabs")), "Acme Traders");

  const auto lines = find_bill_to_marker("TAX INVOICE\nORIGINAL FOR RECIPIENT\n\n  Acme Traders\n12 Main Road\nBill To: Bob");
  EXPECT_EQ(guess_document_issuer(lines), "Acme Traders");
  const auto initials = find_bill_to_marker("Invoice\nR.K. Jain & Co\nBill To: Bob");
  EXPECT_EQ(guess_document_issuer(initials), "R.KJain&");  // initials and short words glued
  // A legal form after the name is no initial: the name keeps its blanks.
  EXPECT_EQ(guess_document_issuer(find_bill_to_marker("Invoice\nWisla Media sp. z o.o.\nBill To: Bob")),
            "Wisla Media sp z o.o");
  // A short word is short by its characters, not its bytes.
  EXPECT_EQ(guess_document_issuer(find_bill_to_marker("Invoice\nA.B Jo Traders\nBill To: Bob")), "A.BJoTraders");
  EXPECT_EQ(guess_document_issuer(find_bill_to_marker("Invoice\nA.B Öz Traders\nBill To: Bob")), "A.BÖzTraders");
  EXPECT_EQ(guess_document_issuer(find_bill_to_marker("TAX INVOICE\nBill To: Bob")), std::nullopt);
}

// The issuer is one line of the letterhead, never the lines that follow it.
TEST(DocumentIssuer, TheIssuersLineAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"PASSPORT\nBundesrepublik Deutschland\nSurname\nMUSTERMANN\nDate of expiry: 12/08/2031",
       "Bundesrepublik Deutschland"},  // the document's kind is no issuer
      {"Ziggo B.V.\nFactuur\nFactuurnummer 2027-0099\nBill To: Erika Muster", "Ziggo B.V"},
      {"Finanzamt Leipzig\nNotice of assessment for 2026\nPayment due: 15/07/2027", "Finanzamt Leipzig"},
  };
  for (const auto& [text, issuer] : cases) {
    EXPECT_EQ(guess_document_issuer(find_bill_to_marker(text)), std::optional<std::string>(issuer)) << text;
  }
}

TEST(FindInvoiceCounterparty, OwnBusinessBilledOrIssuing) {
  const std::string billed = "Hostinger International\nInvoice 42\nBill To:\n" + std::string(40, ' ') + "North Star Ltd\n";
  auto result = find_invoice_counterparty(billed, "northstarltd", std::string_view("Hostinger"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, "Hostinger");
  EXPECT_EQ(result->role, PartyRole::Billed);

  // A hint that is the own business under another name falls back to the suffixed issuer.
  const std::string suffixed = "Zenith Labs Pvt Ltd\nInvoice\nBill To: North Star Ltd";
  result = find_invoice_counterparty(suffixed, "northstar", std::string_view("North Star Holdings"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, "Zenith Labs");
  EXPECT_EQ(result->role, PartyRole::Billed);
  result = find_invoice_counterparty("Invoice\nBill To: North Star Ltd", "northstar", std::string_view("NorthStar"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, std::nullopt);
  EXPECT_EQ(result->role, PartyRole::Billed);

  // Without a hint a known brand in the text names the seller.
  result = find_invoice_counterparty("Amazon Web Services\nBill To: North Star", "northstar", std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, "AWS");

  EXPECT_FALSE(find_invoice_counterparty("Invoice\nBill To:" + std::string(700, '0') + " North Star", "northstar",
                                         std::nullopt));

  const std::string issued = "North Star Ltd\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road";
  result = find_invoice_counterparty(issued, "northstarltd", std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, "Acme Traders");
  EXPECT_EQ(result->role, PartyRole::Issued);
  result = find_invoice_counterparty("North Star\nBill To: North Star Studio", "northstar", std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->party, std::nullopt);  // billed to itself: no counterparty
  result = find_invoice_counterparty("North Star Ltd invoice 7", "northstarltd", std::nullopt);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->role, PartyRole::Issued);
  EXPECT_EQ(result->party, std::nullopt);  // no marker: the customer cannot be named
}

}  // namespace
}  // namespace quorvel
