/*
 * Checks the choice of a company's folder, the recording of a company, the search for its files
 * and the carrying out of their proposals. The search tests plant indexed files and ledger rows,
 * while the carrying-out tests insert ready-made proposals and so skip the planning pass. Results
 * are read from the summary, from SQL rows and from what lies on disk afterwards. The clock is
 * moved by hand where the cached folder index or a creation time matters.
 */
#include "companies/company_folders.h"

#include <gtest/gtest.h>

#include "companies/company_test_home.h"
#include "engine/store/proposal_asking.h"
#include "engine/store/proposal_store.h"
#include "support/engine/ledger_rows.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Adds shortcuts over the shared test home for adding a company, searching its files and planting
// proposals. The helpers are const and work on the fixture's database and folders, so what one
// call writes is seen by the next.
class CompanyFolders : public CompanyTestHome {
 protected:
  // One watched folder is written with "~" and the other as a full path, so both spellings are in
  // use.
  void SetUp() override { settings.watched = {"~/Downloads", path("Desktop").string()}; }

  Result<RunSummary> add(std::string_view name, std::optional<fs::path> folder = std::nullopt) const {
    return add_company_folder(db(), settings, home(), name, folder, clock);
  }
  std::vector<std::string> rows(const std::string& sql) const { return fixture.texts(sql); }
  CompanyContext acme() const {
    // Built in memory and not recorded, so the search can be tested without a row in companies.
    // Its key is the name in lower case without the space.
    return {"Acme Traders", "acmetraders", path("Documents/Clients/Acme Traders").string(), {}, true, false};
  }
  std::vector<fs::path> found(const CompanyContext& company) const {
    auto files = find_company_files(db(), company, home());
    EXPECT_TRUE(files.ok()) << files.error().message;
    return files.ok() ? *files : std::vector<fs::path>{};
  }
  // A pending organise proposal moving home/relative (written to disk) into home/dest.
  std::string propose(std::string_view relative, std::string_view dest, uint8_t confidence,
                      std::vector<std::string> reasons = {"About Acme Traders"}) const {
    Proposal p;
    p.id = new_uuid_v4();
    p.src = fixture.home().write(relative, "content").string();
    p.name = fs::path(p.src).filename().string();
    p.dest_dir = path(dest).string();
    p.category = "Invoice";
    p.file_kind = FileKind::Pdf;
    p.reasons = std::move(reasons);
    p.confidence = confidence;
    // Matches the seven bytes of "content" written above. The undo cases record the same size in
    // the ledger, and a different one would keep the file from being recognised as put back.
    p.size = 7;
    p.created_at = 1;
    p.pref_key = "invoice|acmetraders";
    EXPECT_TRUE(insert_proposal(db(), p).ok());
    return p.src;
  }
};

TEST(CompanyFoldersRoot, ShallowestClientFolderOutsideProjects) {
  const fs::path home = "/h";
  // The deeper folder stands first and two candidates share depth 2, so depth has to beat index
  // order and index order has to settle the tie.
  const std::vector<FolderEntry> folders = {
      {"/h/Dropbox/Work/Customers", "customers", 3, false},
      {"/h/Documents/Clients", "clients", 2, false},
      {"/h/Code/app/Clients", "clients", 2, true},
      {"/h/Documents/Companies", "companies", 2, false},
  };
  EXPECT_EQ(company_folders_root(folders, home), "/h/Documents/Clients");
  EXPECT_EQ(company_folders_root({folders[0]}, home), "/h/Dropbox/Work/Customers");
  // The only folder offered lies in a code project, so the choice falls back to Documents. The
  // next check does the same with a folder one level too deep.
  EXPECT_EQ(company_folders_root({folders[2]}, home), "/h/Documents");
  EXPECT_EQ(company_folders_root({{"/h/Documents/a/b/Clients", "clients", 4, false}}, home), "/h/Documents");
}

TEST_F(CompanyFolders, AddingChoosesTheFolderAndRecordsTheCompany) {
  auto short_name = add("AB");
  ASSERT_FALSE(short_name.ok());
  EXPECT_EQ(short_name.error().message, "That name is too short to match safely");
  // The length check runs before the row is written, so a refused name leaves no trace.
  EXPECT_TRUE(rows("SELECT name FROM companies").empty());

  // The outer spaces are trimmed, and the key "abc" is just long enough. No Clients folder exists
  // yet, so this company goes straight under Documents.
  ASSERT_TRUE(add(" A.B.C ").ok());
  make_folder("Documents/Clients");
  clock.advance(121);  // the folder index is cached for 120 seconds
  ASSERT_TRUE(add("Acme/Traders: East").ok());
  // The first company keeps its place under Documents although a Clients folder has appeared
  // since, as the root is consulted only when a company is added.
  EXPECT_EQ(rows("SELECT name || '=' || path FROM companies ORDER BY name"),
            (std::vector<std::string>{"A.B.C=" + path("Documents/A.B.C").string(),
                                      "Acme/Traders: East=" + path("Documents/Clients/Acme-Traders- East").string()}));
  EXPECT_FALSE(fs::exists(path("Documents/Clients/Acme-Traders- East")));  // made by the first move only

  const auto created = rows("SELECT created_at FROM companies WHERE name = 'A.B.C'");
  // Moves the clock so that a rewritten creation time would differ from the one read before.
  clock.advance(500);
  ASSERT_TRUE(add("A.B.C", path("Work/ABC")).ok());
  EXPECT_EQ(rows("SELECT path FROM companies WHERE name = 'A.B.C'"), (std::vector<std::string>{path("Work/ABC").string()}));
  EXPECT_EQ(rows("SELECT created_at FROM companies WHERE name = 'A.B.C'"), created);
}

// Only what Quorvel moved (and that move stands) is gathered: files the user keeps in a watched
// folder, or anywhere else, stay where they are however they name the company.
TEST_F(CompanyFolders, FindsOnlyMovedFilesNotYetInTheFolder) {
  // This file names the company in its file name, the next one only in its text; either is enough
  // once a standing move is recorded.
  const fs::path watched = index_file("Downloads/acme_traders_invoice.pdf", "Total 10");
  const fs::path by_text = index_file("Desktop/scan 4.pdf", "Invoice from Acme Traders for May");
  // Already inside the company's folder, so there is nothing left to gather.
  index_file("Documents/Clients/Acme Traders/acme_traders_old.pdf", "x");
  const fs::path elsewhere = index_file("Notes/acme_traders_note.pdf", "x");
  index_file("Downloads/acme_traders_gone.pdf", "x", false);  // no longer on disk
  index_file("Downloads/other.pdf", "Orbitex");
  const fs::path unindexed = fixture.home().write("Downloads/Acme Traders contract.txt", "x");

  // No move is recorded yet, so even the files that name the company are left out.
  EXPECT_EQ(found(acme()), std::vector<fs::path>{});

  testing::ledger_action(db(), NewAction{"s", std::nullopt, ActionKind::move, "/x", elsewhere.string(), "Other", 1}, 1);
  testing::ledger_action(db(), NewAction{"s", std::nullopt, ActionKind::move, "/y", by_text.string(), "Other", 1}, 1);
  // The extra last argument marks this move as undone, which takes its file out of the result
  // again.
  testing::ledger_action(db(), NewAction{"s", std::nullopt, ActionKind::move, "/z", watched.string(), "Other", 1}, 1, 2);
  // The scan was recorded second but comes first, because the result follows the index and not the
  // ledger.
  EXPECT_EQ(found(acme()), (std::vector<fs::path>{by_text, elsewhere}));
  EXPECT_TRUE(fs::exists(unindexed));
}

TEST_F(CompanyFolders, GatheringMovesOnlyTheSureProposals) {
  // 75 is exactly the limit and passes, while 74 in the next line stays for review.
  const std::string sure = propose("Downloads/acme 1.pdf", "Documents/Clients/Acme Traders", 75);
  const std::string unsure = propose("Downloads/acme 2.pdf", "Documents/Clients/Acme Traders", 74);
  // Sure enough at 90, but its path is not handed to carry_out_gathered, so it is neither moved
  // nor counted.
  const std::string not_found = propose("Downloads/acme 3.pdf", "Documents/Clients/Acme Traders", 90);
  // A regular file in the place of a parent folder makes creating "Blocked/Acme Traders" fail,
  // which gives a move that passes the limit and then goes wrong.
  fixture.home().write("Blocked", "a regular file where a folder should be");
  const std::string blocked = propose("Downloads/acme 4.pdf", "Blocked/Acme Traders", 80);

  RunSummary summary;
  ASSERT_TRUE(carry_out_gathered(db(), settings, home(), {sure, unsure, blocked}, "Gathered into “Acme Traders”",
                                 GatherBy::user, summary, clock)
                  .ok());
  EXPECT_EQ(summary.autoApplied, 1u);
  // Counts the proposal of 74 alone; the failed move is reported in moveFailures instead.
  EXPECT_EQ(summary.review, 1u);
  ASSERT_TRUE(summary.sessionId.has_value());
  ASSERT_EQ(summary.moveFailures.size(), 1u);
  EXPECT_EQ(summary.moveFailures[0].name, "acme 4.pdf");
  EXPECT_NE(summary.moveFailures[0].reason.find("Not a directory"), std::string::npos);
  EXPECT_TRUE(fs::exists(path("Documents/Clients/Acme Traders/acme 1.pdf")));
  EXPECT_TRUE(fs::exists(unsure));
  EXPECT_TRUE(fs::exists(not_found));
  EXPECT_TRUE(fs::exists(blocked));
  EXPECT_EQ(rows("SELECT kind || ' ' || label FROM sessions"),
            (std::vector<std::string>{"review Gathered into “Acme Traders”"}));
}

TEST_F(CompanyFolders, GatheringByItselfKeepsToTheModeAndLeavesFilesPutBackByUndo) {
  struct Case {
    const char* name;
    uint8_t auto_threshold;
    GatherBy by;
    bool put_back;  // the user undid an earlier move of the file
    bool moved;
  };
  // Every proposal here has confidence 80, so the outcome turns on the limit: 75 when the user
  // asks, else the larger of 75 and the threshold. An undone move holds the file back in both
  // modes.
  const Case cases[] = {
      {"review-itself", 101, GatherBy::itself, false, false},  // "Review everything": proposed only
      {"review-asked", 101, GatherBy::user, false, true},
      {"balanced-itself", 75, GatherBy::itself, false, true},
      {"strict-itself", 90, GatherBy::itself, false, false},  // 80 is below the user's threshold
      {"undone-itself", 75, GatherBy::itself, true, false},
      {"undone-asked", 75, GatherBy::user, true, false},
  };
  // The cases share one database, and proposals left pending by earlier ones remain. Passing only
  // this case's source keeps them out of its counts.
  for (const Case& c : cases) {
    const std::string src = propose(std::string("Downloads/") + c.name + ".pdf", "Documents/Clients/Acme Traders", 80);
    if (c.put_back) {
      ASSERT_TRUE(db().execute("UPDATE proposals SET status = 'undone' WHERE src = ?1", src).ok());
      // The id must be read before the second proposal is planted, since two rows then share this
      // source. The ledger row ties the undone move to the first of them.
      const std::string id = rows("SELECT id FROM proposals WHERE src = '" + src + "'").at(0);
      testing::ledger_action(db(), NewAction{"s", id, ActionKind::move, src, "elsewhere", "Invoice", 7}, 1, 2);
      // A fresh pending proposal for the same path and size. Without it there would be nothing to
      // hold back, and review would be 0 instead of 1.
      propose(std::string("Downloads/") + c.name + ".pdf", "Documents/Clients/Acme Traders", 80);
    }
    settings.autoThreshold = c.auto_threshold;
    RunSummary summary;
    ASSERT_TRUE(carry_out_gathered(db(), settings, home(), {src}, "Gathered", c.by, summary, clock).ok()) << c.name;
    EXPECT_EQ(summary.autoApplied, c.moved ? 1u : 0u) << c.name;
    EXPECT_EQ(summary.review, c.moved ? 0u : 1u) << c.name;
    EXPECT_EQ(fs::exists(src), !c.moved) << c.name;
  }
}

// A plan that asks first waits, however sure, even when the user asked to gather.
TEST_F(CompanyFolders, GatheringLeavesWhatPromisesToAsk) {
  const std::string asks = propose("Downloads/acme 5.pdf", "Documents/Clients/Acme Traders", 96,
                                   {"You turned down this destination 2 times — asking instead"});
  // Asking is remembered by proposal id, but propose returns the source path, so the id is looked
  // up.
  const std::string id = rows("SELECT id FROM proposals WHERE src = '" + asks + "'").at(0);
  ASSERT_TRUE(remember_asking(db(), id, {AskingReason::turned_down}).ok());
  RunSummary summary;
  ASSERT_TRUE(carry_out_gathered(db(), settings, home(), {asks}, "Gathered", GatherBy::user, summary, clock).ok());
  EXPECT_EQ(summary.autoApplied, 0u);
  // At 96 the proposal passes the confidence check and is handed on to be applied. The 1 comes
  // from the count apply_proposals held back, added to a review count of 0.
  EXPECT_EQ(summary.review, 1u);
  EXPECT_TRUE(fs::exists(asks));
}

TEST_F(CompanyFolders, GatheringByName) {
  auto unknown = gather_company_files(db(), settings, home(), "Acme Traders", GatherBy::user, clock);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "Unknown company");

  ASSERT_TRUE(upsert_company(db(), "Acme Traders", path("Documents/Clients/Acme Traders").string(), clock).ok());
  // Lower case here and capitals further down both find the recorded company, because the lookup
  // compares match keys.
  auto nothing = gather_company_files(db(), settings, home(), "acme traders", GatherBy::user, clock);
  ASSERT_TRUE(nothing.ok()) << nothing.error().message;
  // With no files found the answer is an empty summary and not an error, so callers can tell it
  // from an unknown company.
  EXPECT_EQ(nothing->autoApplied, 0u);
  EXPECT_EQ(nothing->review, 0u);
  EXPECT_FALSE(nothing->sessionId.has_value());

  // Never moved by Quorvel: the user's own file stays, however it names the company.
  const fs::path invoice = fixture.home().write("Downloads/acme_traders_invoice.pdf", "x");
  auto gathered = gather_company_files(db(), settings, home(), "ACME TRADERS", GatherBy::user, clock);
  ASSERT_TRUE(gathered.ok()) << gathered.error().message;
  EXPECT_EQ(gathered->autoApplied + gathered->review, 0u);
  EXPECT_TRUE(fs::exists(invoice));
}

}  // namespace
}  // namespace quorvel
