// correct, ignore and forget_ignored through the bridge.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Every test starts with one proposal, p1 for invoice.pdf, and the correct helper always addresses
// that one. The stored copy keeps the original destination for later comparison.
class CorrectionCommandsTest : public testing::CommandsTest {
 protected:
  CorrectionCommandsTest() { proposal = add_proposal("p1", "invoice.pdf"); }
  ordered_json correct(const std::string& dest, const ordered_json& new_name) {
    return call("correct", ordered_json{{"id", "p1"}, {"destDir", dest}, {"newName", new_name}}.dump());
  }
  int64_t rows(const std::string& table) { return count("SELECT count(*) FROM " + table); }
  Proposal proposal;
};

TEST_F(CorrectionCommandsTest, ANewDestinationTeachesLearningAndAnswersTheStoredProposal) {
  // A confirmed destination under the proposal's own key is planted first, so the later count of 0
  // shows that the correction removed it.
  sql("INSERT INTO confirmed_destinations (key, dest) VALUES ('invoice|northwind', '/x')");
  events();
  // The surrounding spaces and the "~" are deliberate: the answer must hold the trimmed, expanded
  // path under the home folder.
  const ordered_json corrected = correct("  ~/Work/Bills ", nullptr);
  const std::string dest = home().path("Work/Bills").string();
  EXPECT_EQ(corrected.size(), 18u);
  EXPECT_EQ(corrected["destDir"], dest);
  EXPECT_EQ(corrected["newName"], nullptr);
  EXPECT_EQ(corrected["confidence"], 100);
  EXPECT_EQ(corrected["reasons"], (ordered_json{"You chose this destination", "Looks like an invoice", "From Northwind"}));
  EXPECT_EQ(corrected["status"], "pending");
  EXPECT_EQ(rows("confirmed_destinations"), 0);
  // One correction leaves two feedback rows in this order: the old destination is turned away
  // from, then the new one is recorded.
  EXPECT_EQ(texts("SELECT kind || ' ' || dest FROM feedback ORDER BY id"),
            (std::vector<std::string>{"correct_away " + proposal.dest_dir, "correct " + dest}));
  EXPECT_EQ(rows("learning_examples"), 1);
  EXPECT_EQ(count("SELECT hits FROM preferences WHERE dest = '" + dest + "'"), 1);
  EXPECT_EQ(updated_events(), 1u);

  // The same folder typed out in full is the same destination: only the name changes.
  const ordered_json renamed = correct(dest, "Northwind March.pdf");
  EXPECT_EQ(renamed["newName"], "Northwind March.pdf");
  EXPECT_EQ(renamed["reasons"], corrected["reasons"]);
  // Feedback stays at 2 rows and the preference at 1 hit, so renaming within the chosen folder
  // does not count as a second vote for it.
  EXPECT_EQ(rows("feedback"), 2);
  EXPECT_EQ(count("SELECT hits FROM preferences WHERE dest = '" + dest + "'"), 1);
}

TEST_F(CorrectionCommandsTest, TheSameDestinationChangesOnlyTheName) {
  // Three ways of asking for the original name: the file's own name, a blank one and null. All
  // must be stored as null.
  for (const ordered_json& kept_name : {ordered_json("invoice.pdf"), ordered_json("   "), ordered_json(nullptr)}) {
    // Each round sets a real new name first, otherwise the null expected below would already be
    // there and prove nothing.
    ASSERT_EQ(correct(proposal.dest_dir, "Renamed.pdf")["newName"], "Renamed.pdf");
    const ordered_json corrected = correct(proposal.dest_dir, kept_name);
    EXPECT_EQ(corrected["newName"], nullptr) << kept_name;
    EXPECT_EQ(corrected["confidence"], 80);
    EXPECT_EQ(corrected["reasons"], (ordered_json{"Looks like an invoice", "From Northwind"}));
  }
  // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
  EXPECT_EQ(rows("feedback") + rows("preferences") + rows("learning_examples"), 0);
}

TEST_F(CorrectionCommandsTest, CorrectErrors) {
  events();
  // The two failures come from different stages: an unknown id is refused by the correction
  // itself, a missing key while the arguments are read. Neither may send an event.
  EXPECT_EQ(error_of("correct", ordered_json{{"id", "nope"}, {"destDir", home().path("x")}}.dump()), "Proposal not found");
  EXPECT_EQ(error_of("correct", R"({"id":"p1"})"),
            "invalid args `destDir` for command `correct`: command correct missing required key destDir");
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(CorrectionCommandsTest, IgnoreDismissesKnownIdsAndSkipsUnknownOnes) {
  events();
  // An empty list is a success that changes nothing, yet the updated event is still sent, because
  // it follows the command's success and not the number of rows changed.
  EXPECT_EQ(call("ignore", R"({"ids":[]})"), nullptr);
  EXPECT_EQ(updated_events(), 1u);
  // The stored error gives the dismissal something to clear; the count below requires both the new
  // status and a null error.
  sql("UPDATE proposals SET error = 'It was busy'");
  EXPECT_EQ(call("ignore", R"({"ids":["unknown","p1"]})"), nullptr);
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'ignored' AND error IS NULL"), 1);
  // The single row belongs to p1, so the unknown id ahead of it neither stopped the loop nor left
  // feedback. A dismissal also adds no learning example.
  EXPECT_EQ(texts("SELECT kind || ' ' || key || ' ' || dest FROM feedback"),
            (std::vector<std::string>{"reject invoice|northwind " + proposal.dest_dir}));
  EXPECT_EQ(rows("learning_examples"), 0);
  EXPECT_EQ(updated_events(), 2u);
}

TEST_F(CorrectionCommandsTest, IgnoreStopsAtTheFirstDatabaseFailure) {
  add_proposal("p2", "second.pdf");
  // The trigger refuses only p2's feedback row. ABORT undoes just the failing statement, so work
  // done for p1 and p2's earlier status change remain, which gives 2 ignored proposals but 1
  // feedback row.
  sql("CREATE TRIGGER no_second BEFORE INSERT ON feedback WHEN NEW.proposal_id = 'p2' BEGIN "
      "SELECT RAISE(ABORT, 'feedback refused'); END");
  events();
  EXPECT_NE(error_of("ignore", R"({"ids":["p1","p2"]})").find("feedback refused"), std::string::npos);
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'ignored'"), 2);  // p2's status came first
  EXPECT_EQ(rows("feedback"), 1);
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(CorrectionCommandsTest, ForgetIgnoredReleasesDismissedAndUndone) {
  events();
  // With nothing to release the answer is 0, and the event is sent all the same.
  EXPECT_EQ(call("forget_ignored"), 0);
  EXPECT_EQ(updated_events(), 1u);
  add_proposal("p2", "second.pdf");
  add_proposal("p3", "third.pdf");
  sql("UPDATE proposals SET status = 'ignored' WHERE id = 'p1'");
  sql("UPDATE proposals SET status = 'undone' WHERE id = 'p2'");
  // The answer counts released proposals: p1 was dismissed and p2 undone, while p3 is still
  // pending and must stay so.
  EXPECT_EQ(call("forget_ignored"), 2);
  EXPECT_EQ(texts("SELECT id || ' ' || status FROM proposals ORDER BY id"),
            (std::vector<std::string>{"p1 released", "p2 released", "p3 pending"}));
  EXPECT_EQ(updated_events(), 2u);
}

}  // namespace
}  // namespace quorvel
