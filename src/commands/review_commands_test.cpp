// list_proposals and approve through the bridge over proposals of files in a temporary Downloads.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class ReviewCommandsTest : public testing::CommandsTest {
 protected:
  ReviewCommandsTest() { use_real_time(); }
  // Keeps the order of the answer, so comparing the result with an expected list checks the
  // sorting as well as which proposals are in it.
  std::vector<std::string> listed_ids(const std::string& group) {
    std::vector<std::string> ids;
    for (const auto& p : call("list_proposals", ordered_json{{"group", group}}.dump())) ids.push_back(p["id"]);
    return ids;
  }
  // Reads the label from the table, because the answer of approve does not carry it. When no row
  // matches, the callback does not run and the result is the empty string. The guard lasts until
  // the return, so the next command can take the database lock again.
  std::string session_label(const std::string& id) {
    DbGuard db = fixture.state.lock_db();
    std::string label;
    EXPECT_TRUE(db->for_each_row("SELECT label FROM sessions WHERE id = ?1",
                                 [&](const Statement& row) { label = row.text(0); }, id));
    return label;
  }
};

TEST_F(ReviewCommandsTest, GroupsSelectKindsExactly) {
  // The confidences fall from 90 to 70, which fixes the expected order of a mixed list: org,
  // clean, dup.
  add_proposal("org", "a.pdf", ProposalKind::organize, 90);
  add_proposal("clean", "b.pdf", ProposalKind::cleanup, 80);
  add_proposal("dup", "c.pdf", ProposalKind::duplicate, 70);
  // Cleanup takes the duplicates along with it. The last three words match neither of the two
  // exact names, so group_kinds falls through to the three kinds.
  const struct {
    const char* group;
    std::vector<std::string> ids;
  } cases[] = {
      {"organize", {"org"}},
      {"cleanup", {"clean", "dup"}},
      {"all", {"org", "clean", "dup"}},
      {"", {"org", "clean", "dup"}},
      {"Organize", {"org", "clean", "dup"}},  // matched exactly: a misspelt group selects every kind
  };
  for (const auto& c : cases) EXPECT_EQ(listed_ids(c.group), c.ids) << c.group;
}

TEST_F(ReviewCommandsTest, ListDropsVanishedFilesAndOrdersByConfidenceThenNewest) {
  // The two proposals at 80 are told apart by their creation times, 2000 before 1000, while the
  // one at 95 leads although it was created earliest, at 500.
  add_proposal("older", "a.pdf", ProposalKind::organize, 80, 1000);
  add_proposal("newer", "b.pdf", ProposalKind::organize, 80, 2000);
  add_proposal("surest", "c.pdf", ProposalKind::organize, 95, 500);
  // With a confidence of 99 this proposal and the dangling one would head the list if they were
  // not dropped.
  const Proposal gone = add_proposal("gone", "d.pdf", ProposalKind::organize, 99);
  std::filesystem::remove(gone.src);
  const Proposal dangling = add_proposal("dangling", "e.pdf", ProposalKind::organize, 99);
  std::filesystem::remove(dangling.src);
  // The link itself is still an entry in the folder, so the proposal goes only if the check
  // follows the link to its target.
  std::filesystem::create_symlink(gone.src, dangling.src);  // a link to a file that is gone
  EXPECT_EQ(listed_ids("organize"), (std::vector<std::string>{"surest", "newer", "older"}));
  // Listing deletes the rows of vanished files; it does not merely leave them out of the answer.
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE id IN ('gone', 'dangling')"), 0);
}

TEST_F(ReviewCommandsTest, AProposalIsWrittenWithAllItsKeysAndTheDestinationLookedUpAtReading) {
  const Proposal p = add_proposal("p1", "invoice.pdf");
  const ordered_json expected = {{"id", "p1"},
                                 {"kind", "organize"},
                                 {"src", p.src},
                                 {"name", "invoice.pdf"},
                                 {"destDir", p.dest_dir},
                                 {"newName", nullptr},
                                 {"category", "Invoice"},
                                 {"fileKind", "document"},
                                 {"reasons", {"Looks like an invoice", "From Northwind"}},
                                 {"confidence", 80},
                                 {"status", "pending"},
                                 {"size", p.size},
                                 {"createdAt", 1000},
                                 {"prefKey", "invoice|northwind"},
                                 {"duplicateOf", nullptr},
                                 {"error", nullptr},
                                 {"qualifier", nullptr},
                                 {"destExists", false}};
  // Comparing the dumped texts pins the order of the keys along with their values.
  EXPECT_EQ(call("list_proposals", R"({"group":"all"})").dump(), ordered_json::array({expected}).dump());
  // Only the disk changes between the two calls: the same row now answers destExists as true.
  std::filesystem::create_directories(p.dest_dir);
  EXPECT_EQ(call("list_proposals", R"({"group":"all"})")[0]["destExists"], true);
}

TEST_F(ReviewCommandsTest, ApproveMovesTheBatchUnderItsLabel) {
  // Without a label the text is made from the number of ids, 1 taking the singular and 3 the
  // plural. An empty string that was sent counts as a label and is stored as it is.
  const struct {
    std::vector<std::string> names;
    const char* label_arg;  // JSON of the label key, or null when not sent
    const char* label;
  } cases[] = {
      {{"one.pdf"}, nullptr, "Approved 1 file"},
      {{"a.pdf", "b.pdf", "c.pdf"}, nullptr, "Approved 3 files"},
      {{"first.pdf"}, R"("First tidy-up")", "First tidy-up"},
      {{"empty-label.pdf"}, R"("")", ""},
  };
  // Runs on across the cases so that no id repeats: the first batch uses id1, the second id2 to
  // id4.
  int n = 0;
  for (const auto& c : cases) {
    ordered_json ids = ordered_json::array();
    for (const auto& name : c.names) ids.push_back(add_proposal("id" + std::to_string(++n), name).id);
    std::string args = R"({"ids":)" + ids.dump();
    // label_arg already has its JSON quotes, so it is pasted in as it stands. The third case sends
    // {"ids":["id5"],"label":"First tidy-up"}.
    if (c.label_arg) args += std::string(R"(,"label":)") + c.label_arg;
    args += "}";
    const ordered_json outcome = call("approve", args);
    // Has to stop the test here, since a null sessionId cannot be converted to the string that
    // session_label takes.
    ASSERT_FALSE(outcome["sessionId"].is_null()) << outcome.dump() << args;
    EXPECT_EQ(outcome["done"], c.names.size());
    EXPECT_EQ(outcome["failed"], ordered_json::array());
    EXPECT_EQ(session_label(outcome["sessionId"]), c.label);
    for (const auto& name : c.names) EXPECT_TRUE(std::filesystem::exists(home().path("Documents/Invoices/" + name)));
  }
}

TEST_F(ReviewCommandsTest, ApprovingOnlyStaleIdsRecordsNothingAndStillTellsThePage) {
  // Together with the id "unknown", which has no row, these two make three kinds of stale id:
  // never stored, already done, and ignored.
  add_proposal("done", "a.pdf");
  add_proposal("dismissed", "b.pdf");
  sql("UPDATE proposals SET status = 'done' WHERE id = 'done'");
  sql("UPDATE proposals SET status = 'ignored' WHERE id = 'dismissed'");
  events();
  EXPECT_EQ(call("approve", R"({"ids":["unknown","done","dismissed"]})").dump(),
            R"({"sessionId":null,"done":0,"failed":[]})");
  // The event follows from the command having succeeded, not from anything having changed.
  EXPECT_EQ(updated_events(), 1u);
  EXPECT_EQ(count("SELECT count(*) FROM sessions"), 0);
}

TEST_F(ReviewCommandsTest, ArgumentErrors) {
  // A null value and a missing key get different texts: the first names the type that was found,
  // the second the key. Neither call can reach the command's own function, which needs the
  // converted argument.
  EXPECT_EQ(error_of("approve", R"({"ids":null})"),
            "invalid args `ids` for command `approve`: invalid type: null, expected a sequence");
  EXPECT_EQ(error_of("list_proposals", "{}"),
            "invalid args `group` for command `list_proposals`: command list_proposals missing required key group");
}

}  // namespace
}  // namespace quorvel
