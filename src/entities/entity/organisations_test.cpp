#include "entities/entity/organisations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/entity/entity_test_words.h"
#include "entities/entity/organisation_words.h"

namespace quorvel {
namespace {

using Found = std::vector<Organisation>;
constexpr auto kCompany = EntityKind::Company;

// On the small test word set: "acme" and "sunrise" are ordinary there, "global" is not.
TEST(Organisations, InOneWindow) {
  OrdinaryWordsForTest words(entity_test_words());
  const std::vector<std::pair<std::string, Found>> cases = {
      {"Bluepeak Technologies Pvt Ltd", {{"Bluepeak", kCompany}}},
      {"Star Health Solutions", {{"Star Health", kCompany}}},
      {"Acme Labs", {}},  // one ordinary word
      {"Global India Services Ltd", {{"Global", kCompany}}},
      {"abc technologies", {}},
      {"HDFC Bank", {{"HDFC Bank", EntityKind::Bank}}},
      {"Bank", {}},
      {"State Bank Details", {}},  // a label word after the name
      {"Delhi Public School", {{"Delhi Public School", EntityKind::School}}},
      {"CBSE Regional Council", {}},
      {"Greenfield Municipal Corporation", {{"Greenfield Municipal Corporation", std::nullopt}}},
      {"Kiran Infra Pvt. Ltd. Foundation", {{"Kiran Infra", kCompany}}},  // no institution: a company form inside
      {"Sunrise Academy Pvt. Ltd.", {{"Sunrise Academy", kCompany}, {"Sunrise Academy", EntityKind::School}}},
      {"St. Mary's\nCollege", {{"St. Mary's\nCollege", EntityKind::School}}},
      {"Apollo Hospital, Fees: 100", {{"Apollo Hospital", EntityKind::Hospital}}},
      {"Apollo Hospital (fees)", {}},  // the next word is trimmed of brackets before the label test
      {"Paid to Zenith Labs and Orbit Inc.", {{"Zenith", kCompany}, {"Orbit", kCompany}}},
      // A document word on the line above, or leading on the same line, is no part of the name.
      {"Receipt\nNova Labs", {{"Nova", kCompany}}},
      {"Quotation\nHarvest Solutions", {{"Harvest", kCompany}}},
      {"Letter\nDavid Jones Ltd", {{"David Jones", kCompany}}},
      {"Receipt\r\nNova Studios", {{"Nova", kCompany}}},
      {"Tax Invoice Orbit Traders Pvt Ltd", {{"Orbit Traders", kCompany}}},
      {"Receipt Nova Labs", {{"Nova", kCompany}}},
      {"Original Tax Invoice\nKiran Infra Pvt\nLtd", {}},  // the suffix on the next line: no company
      {"Statement Labs", {}},                               // nothing left once the document word goes
      {"Invoice\nHarbor Freight Ltd\nInvoice\nHarbor Logistics Ltd",
       {{"Harbor Freight", kCompany}, {"Harbor Logistics", kCompany}}},
      {"", {}},
  };
  for (const auto& [window, want] : cases) EXPECT_EQ(organisations_in_window(window), want) << window;
}

TEST(Organisations, OrdinarySingleNamesOnTheRealList) {
  // The real list has "global" and "acme": neither is a company on its own.
  EXPECT_TRUE(organisations_in_window("Global India Services Ltd").empty());
  EXPECT_TRUE(organisations_in_window("Acme Labs").empty());
  // Nor is "nova" once the document word above it no longer joins it.
  EXPECT_TRUE(organisations_in_window("Receipt\nNova Labs").empty());
  EXPECT_EQ(organisations_in_window("Letter\nDavid Jones Ltd"), (Found{{"David Jones", kCompany}}));
}

TEST(Organisations, TablesAsWritten) {
  EXPECT_EQ(company_suffix_words().size(), 14u);
  EXPECT_EQ(institution_label_words().size(), 12u);
  EXPECT_EQ(company_form_words().size(), 5u);
  EXPECT_EQ(institution_kind("polytechnic"), EntityKind::School);
  EXPECT_EQ(institution_kind("association"), EntityKind::Organization);
  EXPECT_EQ(institution_kind("corporation"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
