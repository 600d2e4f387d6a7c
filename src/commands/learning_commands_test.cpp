// patterns, preferences, confirming and dismissing destinations, resetting learning and the
// approval counts through the bridge.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class LearningCommandsTest : public testing::CommandsTest {
 protected:
  // A folder of the home, made; answers its path.
  std::string folder(const std::string& relative) {
    std::filesystem::create_directories(home().path(relative));
    return home().path(relative).string();
  }
  // `files` learning examples of the key for dest, named <prefix>0.pdf, <prefix>1.pdf, ….
  void learn(const std::string& key, const std::string& dest, int files, const std::string& prefix = "f") {
    for (int i = 0; i < files; ++i) {
      const std::string name = prefix + std::to_string(i) + ".pdf";
      sql("INSERT INTO learning_examples (key, dest, src, name) VALUES ('" + key + "', '" + dest + "', '/src/" + key +
          "/" + dest + "/" + name + "', '" + name + "')");
    }
  }
  void approve_feedback(const std::string& key, const std::string& dest) {
    sql("INSERT INTO feedback (proposal_id, kind, key, dest, at) VALUES (NULL, 'approve', '" + key + "', '" + dest +
        "', 1)");
  }
  void preference(const std::string& key, const std::string& dest, int hits, int updated_at = 1) {
    sql("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('" + key + "', '" + dest + "', " +
        std::to_string(hits) + ", " + std::to_string(updated_at) + ")");
  }
  std::vector<std::string> pattern_rows() {
    std::vector<std::string> rows;
    for (const auto& p : call("patterns")) {
      rows.push_back(p["key"].get<std::string>() + " " + p["dest"].get<std::string>() + " " + p["approvals"].dump());
    }
    return rows;
  }
  std::string confirm(const std::string& key, const std::string& dest) {
    const auto reply = client.invoke("confirm_destination", ordered_json{{"key", key}, {"dest", dest}}.dump());
    return reply.status == 200 ? "ok" : reply.body;
  }
};

TEST_F(LearningCommandsTest, PatternsNeedThreeFilesAnExistingFolderAndAFreeKey) {
  EXPECT_EQ(call("patterns"), ordered_json::array());
  const std::string a = folder("A"), b = folder("B"), c = folder("C"), d = folder("D");
  preference("invoice|acme", a, 1);
  learn("invoice|acme", a, 5);
  learn("invoice|acme", b, 4);
  learn("invoice|acme", c, 3);
  learn("invoice|acme", d, 2);  // two files are not enough
  EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"invoice|acme " + a + " 5", "invoice|acme " + b + " 4",
                                                      "invoice|acme " + c + " 3"}));
  EXPECT_EQ(call("patterns")[0]["examples"], (ordered_json{"f0.pdf", "f1.pdf", "f2.pdf"}));

  // Dismissed pairs and vanished folders drop out; the key's other destinations stay.
  sql("INSERT INTO pattern_dismissed (key, dest) VALUES ('invoice|acme', '" + a + "')");
  std::filesystem::remove(b);
  EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"invoice|acme " + c + " 3"}));
  folder("B");
  EXPECT_EQ(pattern_rows().size(), 2u);

  // A key with examples but neither a preference nor an approval is no candidate.
  learn("receipt|shop", a, 6);
  EXPECT_EQ(pattern_rows().size(), 2u);
  approve_feedback("receipt|shop", a);
  EXPECT_EQ(pattern_rows().front(), "receipt|shop " + a + " 6");

  // Habits, never keys and keys with a confirmed destination offer nothing.
  sql("INSERT INTO habits (key, created_at) VALUES ('receipt|shop', 1)");
  sql("INSERT INTO confirmed_destinations (key, dest) VALUES ('invoice|acme', '/elsewhere')");
  EXPECT_EQ(call("patterns"), ordered_json::array());
}

TEST_F(LearningCommandsTest, AFifthDestinationIsNeverOffered) {
  const std::string names[] = {"P", "Q", "R", "S", "T"};
  const int files[] = {6, 5, 4, 4, 4};  // T ties with R and S but has the larger path
  preference("k", "/x", 1);
  for (int i = 0; i < 5; ++i) learn("k", folder(names[i]), files[i], names[i]);
  for (int i = 0; i < 4; ++i) {
    sql("INSERT INTO pattern_dismissed (key, dest) VALUES ('k', '" + home().path(names[i]).string() + "')");
  }
  EXPECT_EQ(call("patterns"), ordered_json::array());
}

TEST_F(LearningCommandsTest, PatternsOrderByApprovalsThenKeyThenDestinationAndKeepThree) {
  const std::string a = folder("A"), b = folder("B");
  for (const std::string key : {"k2", "k1", "k10"}) {
    preference(key, a, 1);
    learn(key, b, 4);
    learn(key, a, 4);
  }
  EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"k1 " + a + " 4", "k1 " + b + " 4", "k10 " + a + " 4"}));
}

TEST_F(LearningCommandsTest, PreferencesListAndDelete) {
  EXPECT_EQ(call("preferences"), ordered_json::array());
  preference("k", "/x", 2, 10);
  preference("k", "/y", 2, 20);
  preference("j", "/z", 5, 1);
  sql("INSERT INTO confirmed_destinations (key, dest) VALUES ('k', '/x')");
  const ordered_json list = call("preferences");
  EXPECT_EQ(list[0]["dest"], "/z");
  EXPECT_EQ(list[1].dump(), R"({"id":2,"key":"k","dest":"/y","hits":2,"updatedAt":20,"confirmed":false})");
  EXPECT_EQ(list[2]["confirmed"], true);

  events();
  EXPECT_EQ(call("delete_preference", R"({"id":1})"), nullptr);
  EXPECT_EQ(call("delete_preference", R"({"id":99})"), nullptr);
  EXPECT_EQ(count("SELECT count(*) FROM confirmed_destinations"), 0);
  EXPECT_EQ(texts("SELECT dest FROM preferences ORDER BY id"), (std::vector<std::string>{"/y", "/z"}));
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(LearningCommandsTest, ConfirmDestinationChecksFolderThenLearning) {
  const std::string a = folder("A"), b = folder("B");
  learn("k", a, 3);
  learn("k", b, 2);
  const std::string file = home().write("file.pdf", "x").string();
  learn("k", file, 3, "g");
  EXPECT_EQ(confirm("k", file), "Choose an existing destination folder");
  EXPECT_EQ(confirm("k", home().path("Gone").string()), "Choose an existing destination folder");
  EXPECT_EQ(confirm("k", b), "Review at least three different files for this destination first");
  EXPECT_EQ(count("SELECT count(*) FROM confirmed_destinations"), 0);

  events();
  preference("k", a, 7);
  approve_feedback("k", a);
  EXPECT_EQ(confirm("k", a), "ok");
  EXPECT_EQ(texts("SELECT dest FROM confirmed_destinations WHERE key = 'k'"), std::vector<std::string>{a});
  EXPECT_EQ(count("SELECT hits FROM preferences WHERE dest = '" + a + "'"), 7);
  EXPECT_EQ(count("SELECT feedback_id FROM learning_checkpoints WHERE dest = '" + a + "'"), 1);
  EXPECT_EQ(updated_events(), 1u);

  // A second destination replaces the first; a pair without a preference starts at 3.
  learn("k", b, 1, "h");
  approve_feedback("k", b);
  EXPECT_EQ(confirm("k", b), "ok");
  EXPECT_EQ(texts("SELECT dest FROM confirmed_destinations WHERE key = 'k'"), std::vector<std::string>{b});
  EXPECT_EQ(count("SELECT hits FROM preferences WHERE dest = '" + b + "'"), 3);
  EXPECT_EQ(count("SELECT feedback_id FROM learning_checkpoints WHERE dest = '" + b + "'"), 2);
}

TEST_F(LearningCommandsTest, AFailedConfirmationChangesNoneOfItsRows) {
  const std::string a = folder("A");
  learn("k", a, 3);
  preference("k", a, 1);
  sql("INSERT INTO confirmed_destinations (key, dest) VALUES ('k', '/before')");
  sql("CREATE TRIGGER no_checkpoint BEFORE INSERT ON learning_checkpoints BEGIN "
      "SELECT RAISE(ABORT, 'checkpoint refused'); END");
  events();
  EXPECT_NE(confirm("k", a).find("checkpoint refused"), std::string::npos);
  EXPECT_EQ(texts("SELECT dest FROM confirmed_destinations"), std::vector<std::string>{"/before"});
  EXPECT_EQ(count("SELECT hits FROM preferences"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM learning_checkpoints"), 0);
  EXPECT_EQ(updated_events(), 0u);
  {
    DbGuard db = fixture.state.lock_db();
    EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
  }
  // The next command's write is committed.
  EXPECT_EQ(call("dismiss_pattern", R"({"key":"k","dest":"/d"})"), nullptr);
  fixture.database.reopen();
  EXPECT_EQ(fixture.database.texts("SELECT dest FROM pattern_dismissed"), std::vector<std::string>{"/d"});
}

TEST_F(LearningCommandsTest, DismissingTwiceKeepsOneRow) {
  events();
  EXPECT_EQ(call("dismiss_pattern", R"({"key":"k","dest":"/d"})"), nullptr);
  EXPECT_EQ(call("dismiss_pattern", R"({"key":"k","dest":"/d"})"), nullptr);
  EXPECT_EQ(count("SELECT count(*) FROM pattern_dismissed"), 1);
  EXPECT_EQ(updated_events(), 2u);
}

TEST_F(LearningCommandsTest, ResetLearningEmptiesExactlyTheLearningTables) {
  const char* learning[] = {"learning_examples", "learning_checkpoints", "confirmed_destinations", "preferences",
                            "feedback",          "habits",               "never",                  "pattern_dismissed"};
  EXPECT_EQ(call("reset_learning"), nullptr);
  learn("k", "/a", 2);
  preference("k", "/a", 1);
  approve_feedback("k", "/a");
  sql("INSERT INTO learning_checkpoints (key, dest, feedback_id) VALUES ('k', '/a', 1)");
  sql("INSERT INTO confirmed_destinations (key, dest) VALUES ('k', '/a')");
  sql("INSERT INTO habits (key, created_at) VALUES ('h', 1)");
  sql("INSERT INTO never (key, created_at) VALUES ('n', 1)");
  sql("INSERT INTO pattern_dismissed (key, dest) VALUES ('k', '/b')");
  sql("INSERT INTO rules (text, keyword, dest, created_at) VALUES ('Acme goes to /a', 'acme', '/a', 1)");
  sql("INSERT INTO folder_choices (path, choice, created_at) VALUES ('/f', 'keep', 1)");
  add_proposal("p1", "a.pdf");
  const auto other_tables = texts(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name NOT IN "
      "('learning_examples', 'learning_checkpoints', 'confirmed_destinations', 'preferences', 'feedback', 'habits', "
      "'never', 'pattern_dismissed') ORDER BY name");
  std::map<std::string, int64_t> rows_before;
  for (const auto& table : other_tables) rows_before[table] = count("SELECT count(*) FROM \"" + table + "\"");

  events();
  EXPECT_EQ(call("reset_learning"), nullptr);
  for (const char* table : learning) EXPECT_EQ(count(std::string("SELECT count(*) FROM ") + table), 0) << table;
  for (const auto& [table, rows] : rows_before) EXPECT_EQ(count("SELECT count(*) FROM \"" + table + "\""), rows) << table;
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(LearningCommandsTest, ResetStopsAtTheFirstFailingTable) {
  learn("k", "/a", 1);
  sql("INSERT INTO habits (key, created_at) VALUES ('h', 1)");
  sql("INSERT INTO never (key, created_at) VALUES ('n', 1)");
  sql("CREATE TRIGGER keep_habits BEFORE DELETE ON habits BEGIN SELECT RAISE(ABORT, 'habits stay'); END");
  EXPECT_NE(error_of("reset_learning", "{}").find("habits stay"), std::string::npos);
  EXPECT_EQ(count("SELECT count(*) FROM learning_examples"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM habits"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM never"), 1);
}

TEST_F(LearningCommandsTest, ApprovalCountsCountOnlyApprovals) {
  EXPECT_EQ(call("approval_counts").dump(), "{}");
  approve_feedback("k", "/a");
  approve_feedback("k", "/b");
  approve_feedback("k", "/a");
  approve_feedback("j", "/a");
  sql("INSERT INTO feedback (proposal_id, kind, key, dest, at) VALUES (NULL, 'reject', 'r', '/a', 1)");
  const ordered_json counts = call("approval_counts");
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts["k"], 3);
  EXPECT_EQ(counts["j"], 1);
}

}  // namespace
}  // namespace quorvel
