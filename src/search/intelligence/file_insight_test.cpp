/*
 * Checks version keys on their own, then runs the insight command against a test database and
 * files on disk. The fixture stores proposal "p1" with its indexed file, and the tests add rows
 * through index, learn and feedback before they call insight. Files are really written because the
 * lookup of related files drops paths that are missing from disk.
 */
#include "search/intelligence/file_insight.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "engine/index/file_index.h"
#include "engine/store/proposal_store.h"
#include "search/intelligence/version_key.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

// Proposal, learned examples and feedback rows share this key; a row stored under another one
// would not show up in the answer.
constexpr const char* kKey = "invoice|pdf";

TEST(VersionKey, DropsVersionMarksAndKeepsTheExtension) {
  // A bare number is no mark: "Report 2024.pdf" keeps it, whereas "v2" and "(1)" are dropped. In
  // the plan example one match takes both "-version 3.1.2" and " draft".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Report v2.PDF", "report.pdf"},   {"report_final.pdf", "report.pdf"},
      {"Report (1).pdf", "report.pdf"},  {"report.pdf", "report.pdf"},
      {"Report 2024.pdf", "report 2024.pdf"},
      {"plan-version 3.1.2 draft.docx", "plan.docx"},  // marks repeat at the end
      {"Report v2 notes.pdf", "report v2 notes.pdf"},  // only a mark at the end counts
      {".bashrc", ".bashrc."},                         // a leading dot starts no extension
      {"Invoice.docx", "invoice.docx"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(version_key(name), key) << name;
}

class FileInsightTest : public ::testing::Test {
 protected:
  FileInsightTest()
      : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())) {
    Proposal p;
    p.id = "p1";
    // Hash "h1" and project "Acme" are the values that the other indexed files are compared with.
    p.src = index("Downloads/invoice.pdf", 1000, "h1", "Acme");
    p.name = "invoice.pdf";
    p.dest_dir = fixture.home().path("Documents/Invoices").string();
    p.category = "Invoice";
    p.file_kind = FileKind::Pdf;
    p.pref_key = kKey;
    // EXPECT rather than ASSERT, because a fatal gtest check returns without a value and so does
    // not compile in a constructor or in helpers that return something.
    EXPECT_TRUE(insert_proposal(fixture.db(), p).ok());
    proposal = p;
  }

  // Adds one index row and returns its full path. With on_disk false the row exists but the file
  // does not, which imitates a file deleted after indexing.
  std::string index(const std::string& relative, int64_t modified, std::optional<std::string> hash,
                    std::optional<std::string> project, bool on_disk = true, std::optional<std::string> text = {}) {
    const auto path = on_disk ? fixture.home().write(relative, "x") : fixture.home().path(relative);
    FileIndexRecord record;
    record.path = path;
    record.name = path.filename().string();
    record.ext = "pdf";
    record.kind = FileKind::Pdf;
    record.category = "Invoice";
    record.project = std::move(project);
    record.modified = modified;
    record.hash = std::move(hash);
    record.text = std::move(text);
    EXPECT_TRUE(record_file(fixture.db(), record).ok());
    return path.string();
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void learn(const std::string& dest, const std::string& name) {
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO learning_examples (key, dest, src, name) VALUES (?1, ?2, ?3, ?4)", kKey,
                             dest, "/src/" + name, name)
                    .ok());
  }
  void feedback(const std::string& kind, const std::string& dest) {
    ASSERT_TRUE(fixture.db()
                    .execute("INSERT INTO feedback (kind, key, dest, at) VALUES (?1, ?2, ?3, 1)", kind, kKey, dest)
                    .ok());
  }
  // On failure the test gets an empty insight and can go on to its own checks. The error text is
  // read only then, since gtest evaluates the streamed message only for a failed check.
  FileInsight insight() {
    auto answer = file_insight(state, "p1");
    EXPECT_TRUE(answer.ok()) << answer.error().message;
    return answer.ok() ? *answer : FileInsight{};
  }

  // Must stay declared before state, whose constructor arguments use the fixture's database path
  // and home folder.
  testing::TestDatabase fixture;
  AppState state;
  Proposal proposal;
};

// The expected order follows the modified times 900, 800, 700 and 500. The .docx has hash "h1"
// too, but its key is "invoice.docx", so an equal hash alone relates nothing. The v9 file, at 950,
// would lead the list if it were on disk.
TEST_F(FileInsightTest, RelatesVersionsByHashAndFilesOfTheSameProject) {
  index("Old/Invoice v3.pdf", 900, "h1", std::nullopt);
  index("Old/invoice_final.pdf", 800, "h2", std::nullopt);
  index("Old/Invoice (2).pdf", 700, std::nullopt, std::nullopt);
  index("Old/Invoice.docx", 600, "h1", std::nullopt);  // another extension: not a version
  index("Old/acme notes.pdf", 500, "h9", "Acme");
  index("Old/other.pdf", 400, "h9", std::nullopt);     // no project
  index("Old/invoice v9.pdf", 950, "h1", "Acme", false);  // gone from disk
  const auto answer = insight();
  std::vector<std::string> related;
  for (const auto& r : answer.related) related.push_back(r.name + " | " + r.relation);
  EXPECT_EQ(related, (std::vector<std::string>{"Invoice v3.pdf | Same indexed content hash",
                                               "invoice_final.pdf | Different content \u2014 possible version",
                                               "Invoice (2).pdf | Possible version \u2014 compare before choosing",
                                               "acme notes.pdf | Same project"}));
  EXPECT_EQ(answer.related[0].modified, 900);
}

TEST_F(FileInsightTest, ListsTheEightNewest) {
  // Times run from 100 to 109, so v9 down to v2 fill the eight places and v1 and v0 fall out.
  for (int i = 0; i < 10; ++i) index("Old/invoice v" + std::to_string(i) + ".pdf", 100 + i, "h1", std::nullopt);
  const auto answer = insight();
  // Fatal, because front and back on an empty vector are undefined.
  ASSERT_EQ(answer.related.size(), 8u);
  EXPECT_EQ(answer.related.front().name, "invoice v9.pdf");
  EXPECT_EQ(answer.related.back().name, "invoice v2.pdf");
}

TEST_F(FileInsightTest, QuestionCountsAndReferences) {
  const std::string dest = proposal.dest_dir;
  EXPECT_EQ(insight().question, "Does this destination look right?");
  learn(dest, "a.pdf");
  EXPECT_EQ(insight().question, "Does this destination look right?");
  // Two examples here against one for the proposal's own folder put "/elsewhere" first.
  learn("/elsewhere", "b.pdf");
  learn("/elsewhere", "c.pdf");
  feedback("correct_away", dest);
  feedback("reject", dest);
  feedback("reject", dest);
  feedback("undo_one", dest);
  // A rejection of another folder, which must leave the dismissals at 2.
  feedback("reject", "/other");
  index("Notes/mentions.pdf", 10, std::nullopt, std::nullopt, true, "see " + proposal.src + " for details");

  const auto answer = insight();
  EXPECT_EQ(answer.question, "Which folder fits this file?");
  ASSERT_EQ(answer.destinations.size(), 2u);
  EXPECT_EQ(answer.destinations[0].dest, "/elsewhere");
  EXPECT_EQ(answer.destinations[0].examples, (std::vector<std::string>{"b.pdf", "c.pdf"}));
  EXPECT_EQ(answer.corrections, 1);
  EXPECT_EQ(answer.dismissals, 2);
  EXPECT_EQ(answer.undos, 1);
  EXPECT_TRUE(answer.automationHeld);
  EXPECT_EQ(answer.references, std::vector<std::string>{fixture.home().path("Notes/mentions.pdf").string()});

  const auto json = file_insight_to_json(answer);
  std::vector<std::string> keys;
  // Iteration follows insertion order, so this comparison pins the sequence of the keys as well as
  // their names.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"question", "destinations", "related", "references", "corrections",
                                            "dismissals", "undos", "automationHeld"}));
  EXPECT_EQ(json["destinations"][0]["choices"], 2);

  // The row that mentions the path is still there, so only privacy mode can empty the references.
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.privacyMode = true; }).ok());
  EXPECT_TRUE(insight().references.empty());
}

TEST_F(FileInsightTest, UnknownProposalIsGone) {
  auto answer = file_insight(state, "nope");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().message, "Suggestion no longer exists");
}

}  // namespace
}  // namespace quorvel
