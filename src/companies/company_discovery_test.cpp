/*
 * Runs company discovery against files, rows and folders planted in a test home and compares the
 * candidates it answers. It does so at three levels: the bare discovery run, the command body
 * working on a whole AppState, and the memo that keeps an earlier answer. Evidence goes in as
 * indexed text or file names, dismissals as rows, and existing folders as directories on disk. The
 * last test needs no home and checks the excluded names by themselves.
 */
#include "companies/company_discovery.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "companies/company_suggestions_memo.h"
#include "companies/company_test_home.h"
#include "companies/excluded_company_names.h"
#include "support/fake_user_account.h"

namespace quorvel {
namespace {

using CompanyDiscovery = CompanyTestHome;

// Keeps the candidates in the order given and, through ordered_json, the fields in the order they
// were inserted. Plain nlohmann json would sort the keys, and the whole-text comparison below
// depends on their order.
std::string answer_json(const std::vector<CompanyCandidate>& candidates) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const CompanyCandidate& candidate : candidates) json.push_back(company_candidate_to_json(candidate));
  return json.dump();
}

// On the real word list: "acme" is an ordinary word, "Acme Traders" two words and so still a name.
TEST_F(CompanyDiscovery, AnswersCandidatesWithTheirFolders) {
  for (const char* name : {"a.pdf", "b.pdf"}) index_file(std::string("Downloads/acme/") + name, "Acme Traders Pvt Ltd\nBill");
  // The paths under z, o and k say nothing about a company, so these names have to come from the
  // indexed text.
  for (const char* name : {"c.pdf", "d.pdf"}) index_file(std::string("Downloads/z/") + name, "Zentrova Ltd");
  for (const char* name : {"e.pdf", "f.pdf"}) index_file(std::string("Downloads/o/") + name, "Orbitex Ltd");
  for (const char* name : {"g.pdf", "h.pdf"}) index_file(std::string("Downloads/k/") + name, "Kirango Ltd");
  // These files have no indexed text, and their names repeat a brand and a stock photo site. Both
  // words are among the excluded names checked at the end, and neither may appear in the answer.
  for (int n = 0; n < 3; ++n) index_file("Downloads/airtel_bill_" + std::to_string(n) + ".pdf", std::nullopt);
  for (int n = 0; n < 3; ++n) index_file("Downloads/pexels-photo-" + std::to_string(n) + ".jpg", std::nullopt);
  // Dismissals are stored by key, here in lower case, and still hide the "Kirango Ltd" of two
  // files.
  ASSERT_TRUE(db().execute("INSERT INTO company_dismissed (key) VALUES ('kirango')").ok());
  make_folder("Documents/Old/Acme Traders");      // depth 3
  make_folder("Documents/Acme Traders");          // depth 2: the one shown
  make_folder("Documents/a/b/c/Zentrova");        // depth 5: too deep
  make_folder("Projects/app/.git");
  make_folder("Projects/app/src/Orbitex");  // inside a code project

  auto candidates = discover_company_candidates(db(), settings, home(), {});
  ASSERT_TRUE(candidates.ok()) << candidates.error().message;
  const std::string downloads = path("Downloads").string();
  // Each candidate has two files, so the expected order is by name. "Pvt Ltd" and "Ltd" are gone
  // from the names, and `existing` is null where the folder lies too deep or inside a project.
  const std::string want =
      R"([{"name":"Acme Traders","files":2,"examples":[")" + downloads + R"(/acme/a.pdf",")" + downloads +
      R"(/acme/b.pdf"],"kind":"company","auto":true,"evidence":"its registered name appears in your documents",)"
      R"("existing":")" + path("Documents/Acme Traders").string() + R"("},)"
      R"({"name":"Orbitex","files":2,"examples":[")" + downloads + R"(/o/e.pdf",")" + downloads +
      R"(/o/f.pdf"],"kind":"company","auto":true,"evidence":"its registered name appears in your documents",)"
      R"("existing":null},)"
      R"({"name":"Zentrova","files":2,"examples":[")" + downloads + R"(/z/c.pdf",")" + downloads +
      R"(/z/d.pdf"],"kind":"company","auto":true,"evidence":"its registered name appears in your documents",)"
      R"("existing":null}])";
  EXPECT_EQ(answer_json(*candidates), want);
}

TEST_F(CompanyDiscovery, NoIndexedFilesGiveNoCandidates) {
  auto candidates = discover_company_candidates(db(), settings, home(), {});
  ASSERT_TRUE(candidates.ok());
  EXPECT_EQ(answer_json(*candidates), "[]");
}

TEST_F(CompanyDiscovery, DatabaseErrorStopsTheRun) {
  // The missing table makes a read fail, and the error has to name it, so the cause reaches the
  // caller instead of an empty list.
  ASSERT_TRUE(db().exec("DROP TABLE company_dismissed").ok());
  auto candidates = discover_company_candidates(db(), settings, home(), {});
  ASSERT_FALSE(candidates.ok());
  EXPECT_NE(candidates.error().message.find("company_dismissed"), std::string::npos);
}

TEST_F(CompanyDiscovery, CommandBodyTakesTheLockAndLeavesOutTheOwnName) {
  for (const char* name : {"a.pdf", "b.pdf"}) index_file(std::string("Downloads/") + name, "Employee Name: Vikram Sethi");
  for (const char* name : {"c.pdf", "d.pdf"}) index_file(std::string("Downloads/") + name, "Zentrova Ltd");
  // The database moves into the state here, so later steps must go through `state` and not db().
  AppState state(std::move(fixture.db()), settings);
  CompanySuggestionsMemo memo;
  // The account name ends in commas, as the full-name field of a Unix password entry can, and must
  // still match the plain name in the first two files.
  auto candidates = company_suggestions(state, home(), testing::FakeUserAccount("Vikram Sethi,,,"), memo, clock);
  ASSERT_TRUE(candidates.ok()) << candidates.error().message;
  ASSERT_EQ(candidates->size(), 1u);
  EXPECT_EQ(candidates->front().name, "Zentrova");
}

// The memo answers again only while nothing the run reads has changed: a written row, and a
// folder made by hand once the walk is two minutes old, each give the fresh answer.
TEST_F(CompanyDiscovery, MemoAnswersAgainUntilARowOrAFolderChanges) {
  for (const char* name : {"a.pdf", "b.pdf"}) index_file(std::string("Downloads/") + name, "Zentrova Ltd");
  for (const char* name : {"c.pdf", "d.pdf"}) index_file(std::string("Downloads/") + name, "Orbitex Ltd");
  CompanySuggestionsMemo memo;
  // Writes each candidate as "name;" or "name@folder;", so one string checks names, order and
  // folders together.
  const auto names = [&] {
    auto candidates = memo.suggestions(db(), settings, home(), {}, clock);
    EXPECT_TRUE(candidates.ok()) << candidates.error().message;
    std::string listed;
    for (const auto& c : *candidates) listed += c.name + (c.existing ? "@" + *c.existing : "") + ";";
    return listed;
  };
  ASSERT_EQ(names(), "Orbitex;Zentrova;");
  // The clock stands still here, so it is the new row alone that has to bring the fresh answer.
  ASSERT_TRUE(db().execute("INSERT INTO company_dismissed (key) VALUES ('orbitex')").ok());
  EXPECT_EQ(names(), "Zentrova;");
  for (const char* name : {"e.pdf", "f.pdf"}) index_file(std::string("Downloads/") + name, "Kirango Ltd");
  EXPECT_EQ(names(), "Kirango;Zentrova;");
  // Making a folder writes no row, so the earlier answer is still expected until the clock moves
  // on.
  make_folder("Documents/Zentrova");
  EXPECT_EQ(names(), "Kirango;Zentrova;");
  clock.advance(121);
  EXPECT_EQ(names(), "Kirango;Zentrova@" + path("Documents/Zentrova").string() + ";");
}

TEST(ExcludedCompanyNames, BrandsAndStockPhotoSites) {
  const KeySet names = build_excluded_company_names();
  EXPECT_EQ(stock_photo_sites().size(), 13u);
  for (const char* key : {"aws", "bestbuy", "airtel", "pexels", "envato"}) EXPECT_TRUE(names.contains(key)) << key;
  // This is a lower bound, so brands can be added without touching the test, while the count of
  // photo sites above is exact.
  EXPECT_GE(names.size(), 13u + 50u);
}

}  // namespace
}  // namespace quorvel
