/*
 * Runs the inference over small invoices written to a temporary home, because documents whose file
 * is gone do not count. Each test fills the document list through the fixture and compares the
 * resulting keys with a fixed set of companies.
 */
#include "engine/learning/own_businesses.h"

#include <gtest/gtest.h>

#include "engine/learning/company_context.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

class OwnBusinessesTest : public ::testing::Test {
 protected:
  // Writes the file as well as listing it, so the existence check in the inference passes.
  void document(const std::string& name, const std::string& text) {
    documents.emplace_back(home.write(name, text).string(), text);
  }
  static CompanyContext company(const std::string& name, const std::string& key, bool person = false) {
    return CompanyContext{name, key, "/c/" + key, {}, true, person};
  }
  testing::TempHome home;
  std::vector<DocumentText> documents;
  // The person shares the key "zentrova" with the company, so the list also holds an entry the
  // inference must pass over.
  const std::vector<CompanyContext> companies = {company("Zentrova", "zentrova"), company("Northwind", "northwind"),
                                                 company("Bluebird", "bluebird"), company("Zentrova Person", "zentrova", true)};
};

TEST_F(OwnBusinessesTest, BothSidesMakeAnOwnBusinessWithItsCounterparties) {
  document("s1.txt", "Zentrova Ltd\nInvoice 1001\nBill To:\nAcme Corp\n1 Main Street\nTotal 100");
  document("s2.txt", "Zentrova Ltd\nInvoice 1002\nBill To:\nAcme Corp\n1 Main Street\nTotal 200");
  document("p1.txt", "Northwind Traders Ltd\nInvoice 77\nBill To:\nZentrova Ltd\nTotal 50");
  document("p2.txt", "Northwind Traders Ltd\nInvoice 78\nBill To:\nZentrova Ltd\nTotal 60");
  // Listed but never written: if it counted, the "acme" entry below would hold 3 paths instead of
  // 2.
  documents.emplace_back(home.path("gone.txt").string(), "Zentrova Ltd\nInvoice\nBill To:\nAcme Corp");

  const auto own = infer_own_businesses(documents, companies, {});
  EXPECT_EQ(own.own_keys, (std::set<std::string>{"zentrova"}));  // Northwind only issues: a supplier
  ASSERT_TRUE(own.counterparties.count({"zentrova", PartyRole::Issued, "acme"}));
  EXPECT_EQ(own.counterparties.at({"zentrova", PartyRole::Issued, "acme"}).size(), 2u);
  EXPECT_EQ(own_businesses_marker_text(own), "zentrova");

  // Zentrova has two documents on each side and is still ruled out by 0, while Bluebird appears in
  // no document and is accepted by 1.
  const auto overridden = infer_own_businesses(documents, companies, {{"zentrova", 0}, {"bluebird", 1}});
  EXPECT_EQ(overridden.own_keys, (std::set<std::string>{"bluebird"}));
}

// Three issued documents do not make up for a single billed one, since each side needs two of its
// own.
TEST_F(OwnBusinessesTest, OneSideIsNotEnough) {
  document("s1.txt", "Zentrova Ltd\nInvoice 1\nBill To:\nAcme Corp");
  document("s2.txt", "Zentrova Ltd\nInvoice 2\nBill To:\nAcme Corp");
  document("s3.txt", "Zentrova Ltd\nInvoice 3\nBill To:\nAcme Corp");
  document("p1.txt", "Northwind Traders Ltd\nInvoice\nBill To:\nZentrova Ltd");
  EXPECT_TRUE(infer_own_businesses(documents, companies, {}).own_keys.empty());
}

}  // namespace
}  // namespace quorvel
