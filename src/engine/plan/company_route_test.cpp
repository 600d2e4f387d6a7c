/*
 * Tests company matching on its own, then the whole planner on files that belong to a company, a
 * person or an own business. The matching tests need no folders. The route tests build folders
 * under the fixture's home and compare the destination relative to it, along with confidence,
 * reasons and learning key. Several tests change folders, settings or recorded documents between
 * plans, so the order of their steps matters.
 */
#include "engine/plan/company_route.h"

#include <gtest/gtest.h>

#include "engine/plan/company_match.h"
#include "engine/plan/plan_test_fixture.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"

namespace quorvel {
namespace {

using testing::classified;
using testing::PlanFixture;

CompanyContext company(std::string name, std::string path, bool listed = true, bool person = false,
                       std::vector<std::string> aliases = {}) {
  // The key has to be made before the next line moves the name away.
  const std::string key = compact_name_key(name);
  return CompanyContext{std::move(name), key, std::move(path), std::move(aliases), listed, person};
}

std::string matched_name(const std::vector<CompanyContext>& companies, std::string_view stem,
                         std::optional<std::string_view> text, bool personal, CompanyMatchKind how) {
  const CompanyMatch match = match_company_for_file(companies, name_to_words(stem), text, personal);
  // The failure message carries the stem, since many cases share this helper; a mismatch does not
  // stop the test.
  EXPECT_EQ(match.how, how) << stem;
  return match.company ? match.company->name : "";
}

TEST(CompanyMatch, ByNameKeysAliasesAndGluedWords) {
  const std::vector<CompanyContext> companies = {
      company("Acme", "~/Clients/Acme"), company("Acme Labs", "~/Clients/Acme Labs"),
      company("North Star", "~/Clients/North Star", true, false, {"nstar"}),
      company("Priya", "~/People/Priya", true, true), company("Globex", "~/Clients/Globex")};
  // "Acme" and "Acme Labs" both start at word 0, so the longer key decides.
  EXPECT_EQ(matched_name(companies, "acme labs report", std::nullopt, false, CompanyMatchKind::ByName), "Acme Labs");
  EXPECT_EQ(matched_name(companies, "AcmeLabs_invoice", std::nullopt, false, CompanyMatchKind::ByName), "Acme Labs");
  // Without "labs" in the name the longer key has no hit, which leaves "Acme".
  EXPECT_EQ(matched_name(companies, "acme-invoice", std::nullopt, false, CompanyMatchKind::ByName), "Acme");
  // The key "northstar" is absent here, so the alias alone carries the match.
  EXPECT_EQ(matched_name(companies, "bill nstar 2024", std::nullopt, false, CompanyMatchKind::ByName), "North Star");
  EXPECT_EQ(matched_name(companies, "northstar bill", std::nullopt, false, CompanyMatchKind::ByName), "North Star");
  // People for personal documents, companies for the rest, wherever they stand in the name.
  EXPECT_EQ(matched_name(companies, "globex priya payslip", std::nullopt, true, CompanyMatchKind::ByName), "Priya");
  // Priya stands at word 0 and Globex at word 1, yet the company wins because an invoice is not a
  // personal document.
  EXPECT_EQ(matched_name(companies, "priya globex invoice", std::nullopt, false, CompanyMatchKind::ByName), "Globex");
  // Otherwise the earlier match wins.
  EXPECT_EQ(matched_name(companies, "globex acme", std::nullopt, false, CompanyMatchKind::ByName), "Globex");
  EXPECT_EQ(matched_name(companies, "statement", std::nullopt, false, CompanyMatchKind::None), "");
}

TEST(CompanyMatch, ByTextNeedsEnoughEvidence) {
  const std::vector<CompanyContext> companies = {company("Orbital Widgets", "~/Clients/Orbital", true, false, {"ow", "orbw"})};
  // Long enough to push what follows past the first 400 characters while staying within the first
  // 8,000.
  const std::string filler(500, '.');
  // The alias "ow" has two characters, below the minimum of four, and the full key does not occur.
  EXPECT_EQ(matched_name(companies, "scan", "Invoice from OW", false, CompanyMatchKind::None), "");
  // Four characters just reach the minimum, and one mention at the start is enough.
  EXPECT_EQ(matched_name(companies, "scan", "Invoice from ORBW", false, CompanyMatchKind::ByText), "Orbital Widgets");
  // One mention beyond the head counts once in the longer stretch, which asks for two.
  EXPECT_EQ(matched_name(companies, "scan", filler + " orbw", false, CompanyMatchKind::None), "");
  EXPECT_EQ(matched_name(companies, "scan", filler + " orbw and orbw", false, CompanyMatchKind::ByText),
            "Orbital Widgets");
  // Two mentions do not help when both lie beyond the 8,000 characters that are read.
  EXPECT_EQ(matched_name(companies, "scan", std::string(9000, '.') + " orbw orbw", false, CompanyMatchKind::None), "");
  // The match key itself counts in the first 400 characters.
  EXPECT_EQ(matched_name(companies, "scan", "Orbital Widgets Inc", false, CompanyMatchKind::ByText), "Orbital Widgets");
}

class CompanyRouteTest : public PlanFixture {
 protected:
  // A plan without a destination comes back as text with its first reason, so a failed comparison
  // shows why the file was skipped.
  std::string where(const FilePlan& plan) {
    if (!plan.planned()) return "skip: " + plan.reasons.front();
    return std::filesystem::path(*plan.destination).lexically_relative(home.home()).string();
  }
};

TEST_F(CompanyRouteTest, CompanyFolderAndItsSubfolders) {
  // Acme is listed and Orion App is not, which decides between the words "company" and "project"
  // in the reasons.
  context.companies = {company("Acme", "~/Clients/Acme"), company("Orion App", path("Projects/Orion App").string(), false)};
  const Classification invoice = classified(DocCategory::Invoice, FileKind::Pdf, 80, {"Title says it's an Invoice"});

  // Acme's folder does not exist yet, so this expects the default Finance subfolder, the
  // confidence for a new one and a closing reason about creating the folder.
  FilePlan plan = this->plan(file("Downloads/acme-invoice-march.pdf"), invoice);
  EXPECT_EQ(where(plan), "Clients/Acme/Finance");
  EXPECT_EQ(plan.confidence, 92);
  EXPECT_EQ(plan.reasons, (std::vector<std::string>{"About your company “Acme” (in its name)", "Title says it's an Invoice",
                                                    "Creates the “Acme” folder"}));
  EXPECT_EQ(plan.company, "Acme");
  EXPECT_EQ(plan.pref_key, "invoice|acme");

  // Once Invoices exists it is preferred to Finance and the confidence rises from 92 to 95. The
  // company's folder now exists as well, so the reason about creating it goes.
  make_folders({"Clients/Acme/Invoices"});
  plan = this->plan(file("Downloads/acme-invoice-march.pdf"), invoice);
  EXPECT_EQ(where(plan), "Clients/Acme/Invoices");
  EXPECT_EQ(plan.confidence, 95);
  EXPECT_EQ(plan.reasons.back(), "Title says it's an Invoice");

  // This layout nests the month inside the year below the subfolder that was found.
  context.settings.dateLayout = DateLayout::YearMonth;
  EXPECT_EQ(where(this->plan(file("Downloads/acme-invoice-march.pdf"), invoice)), "Clients/Acme/Invoices/2024/06");
  // The smart layout adds no date folders on this route, so the cases below expect the bare
  // subfolder.
  context.settings.dateLayout = DateLayout::Smart;

  // The name says nothing, so one mention in the text decides. Confidence drops to 84 although the
  // Invoices folder is there.
  plan = this->plan(file("Downloads/scan.pdf"), invoice, "Tax invoice\nAcme\nTotal 100.00");
  EXPECT_EQ(where(plan), "Clients/Acme/Invoices");
  EXPECT_EQ(plan.confidence, 84);
  EXPECT_EQ(plan.reasons.front(), "About your company “Acme” (found in its contents)");

  // A logo is no finance document, so its image kind leads to Images.
  plan = this->plan(file("Desktop/orion-app-logo.png"), classified(DocCategory::Logo, FileKind::Image, 84));
  EXPECT_EQ(where(plan), "Projects/Orion App/Images");
  EXPECT_EQ(plan.reasons.front(), "About your project “Orion App” (in its name)");
}

TEST_F(CompanyRouteTest, PeopleAndPersonalDocuments) {
  context.companies = {company("Priya Sharma", "~/People/Priya Sharma", true, true), company("Globex", "~/Clients/Globex")};
  make_folders({"People/Priya Sharma", "Clients/Globex"});
  // Globex comes first in the name, but a payslip prefers the person.
  FilePlan plan = this->plan(file("Downloads/globex payslip priya sharma.pdf"), classified(DocCategory::Payslip, FileKind::Pdf, 90));
  EXPECT_EQ(where(plan), "People/Priya Sharma/Finance");
  // 97 replaces the 92 that a new subfolder would otherwise give.
  EXPECT_EQ(plan.confidence, 97);
  EXPECT_EQ(plan.reasons.front(), "About Priya Sharma (their name is in the file name)");

  // Both names are in the text; people are tried first for a payslip, so Priya is found whatever
  // the list order.
  plan = this->plan(file("Downloads/payslip.pdf"), classified(DocCategory::Payslip, FileKind::Pdf, 90),
                    "Salary slip for Priya Sharma, Globex");
  EXPECT_EQ(plan.confidence, 95);
  EXPECT_EQ(plan.reasons.front(), "About Priya Sharma (named in the document)");

  // The same two names on an invoice give the company instead.
  plan = this->plan(file("Downloads/globex invoice priya sharma.pdf"), classified(DocCategory::Invoice, FileKind::Pdf, 90));
  EXPECT_EQ(where(plan), "Clients/Globex/Finance");
}

class OwnBusinessTest : public CompanyRouteTest {
 protected:
  OwnBusinessTest() {
    context.companies = {company("North Star Ltd", "~/Clients/North Star Ltd")};
    // This must equal the compact key the helper makes from the company's name, or the business
    // would not count as the user's own.
    context.own_businesses.own_keys = {"northstarltd"};
    make_folders({"Clients/North Star Ltd"});
  }
  const Classification invoice = classified(DocCategory::Invoice, FileKind::Pdf, 90, {"Title says it's an Invoice"});
  // The two texts mirror each other: here the business issues and Acme Traders follows the marker,
  // while below the business is the one billed.
  const std::string sale = "North Star Ltd\nInvoice 7\nBill To: Name: Acme Traders, 12 MG Road";
  const std::string purchase = "Zenith Labs Pvt Ltd\nInvoice\nBill To: North Star Ltd";
};

TEST_F(OwnBusinessTest, SalesGetAFolderPerCustomerOnceThereAreTwo) {
  // The record is kept because its path is needed again as a recorded document.
  const FileRecord record = file("Downloads/invoice-7.pdf");
  // No documents are recorded for this customer yet, so the file stays directly in Sales.
  FilePlan plan = this->plan(record, invoice, sale);
  EXPECT_EQ(where(plan), "Clients/North Star Ltd/Finance/Sales");
  EXPECT_EQ(plan.reasons, (std::vector<std::string>{"About your company “North Star Ltd” (found in its contents)",
                                                    "A sale: issued by North Star Ltd",
                                                    "First document to Acme Traders — a folder once there's another",
                                                    "Title says it's an Invoice"}));
  EXPECT_EQ(plan.pref_key, "sales invoice|acme traders");
  // The qualifier names the customer, not the matched business.
  EXPECT_EQ(plan.qualifier, "Acme Traders");

  // This file itself does not count as an earlier document.
  auto& documents = context.own_businesses.counterparties[{"northstarltd", PartyRole::Issued, "acmetraders"}];
  // Three paths are recorded, one of them this file, so two others remain and the reason counts 3.
  documents = {record.path.string(), "/elsewhere/a.pdf", "/elsewhere/b.pdf"};
  plan = this->plan(record, invoice, sale);
  EXPECT_EQ(where(plan), "Clients/North Star Ltd/Finance/Sales/Acme Traders");
  EXPECT_EQ(plan.reasons[2], "3 documents to Acme Traders — they get their own folder");

  // Income is one of the search names for sales, and "acme-traders" has the same compact key as
  // the customer. The existing folder also takes precedence over the recorded documents, so the
  // reason changes.
  std::filesystem::create_directories(path("Clients/North Star Ltd/Finance/Income/acme-traders"));
  plan = this->plan(record, invoice, sale);
  EXPECT_EQ(where(plan), "Clients/North Star Ltd/Finance/Income/acme-traders");
  EXPECT_EQ(plan.reasons[2], "Next to your other documents to Acme Traders");
}

TEST_F(OwnBusinessTest, PurchasesAndTheSettingThatTurnsThemOff) {
  // The business stands after the bill-to marker, so this is a purchase and the issuer becomes the
  // party, named without "Pvt Ltd".
  FilePlan plan = this->plan(file("Downloads/zenith.pdf"), invoice, purchase);
  EXPECT_EQ(where(plan), "Clients/North Star Ltd/Finance/Purchases");
  EXPECT_EQ(plan.reasons[1], "A purchase: addressed to North Star Ltd");
  EXPECT_EQ(plan.reasons[2], "First document from Zenith Labs — a folder once there's another");
  EXPECT_EQ(plan.pref_key, "purchase invoice|zenith labs");

  // With the split off no deal is made: the text still matches the business, but the path ends at
  // Finance and the key returns to label and company.
  context.settings.splitSalesPurchases = false;
  plan = this->plan(file("Downloads/zenith.pdf"), invoice, purchase);
  EXPECT_EQ(where(plan), "Clients/North Star Ltd/Finance");
  EXPECT_EQ(plan.pref_key, "invoice|north star ltd");
}

}  // namespace
}  // namespace quorvel
