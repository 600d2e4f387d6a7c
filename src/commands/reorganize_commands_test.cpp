// Organising again, the waiting list and the rules through the bridge.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class ReorganizeCommandsTest : public testing::CommandsTest {
 protected:
  // GoogleTest builds a new object for each test, so this runs before every one of them, ahead of
  // SetUp.
  ReorganizeCommandsTest() { use_real_time(); }
  // `other` and `until` are spliced in as SQL text: the default is a real NULL, and a path must
  // bring its own quotes. `path` and `kind` are quoted here, so neither may contain a single
  // quote.
  void waiting_row(const std::string& path, const std::string& kind, int64_t since,
                   const std::string& other = "NULL", const std::string& until = "NULL") {
    sql("INSERT INTO waiting (path, name, kind, reason, other, until, since) VALUES ('" + path + "', 'n', '" + kind +
        "', 'Because', " + other + ", " + until + ", " + std::to_string(since) + ")");
  }
  // Goes through the command, so the listing has run once on an empty list before a test inserts
  // rows by SQL.
  void ensure_waiting() { EXPECT_EQ(call("waiting"), ordered_json::array()); }
};

// The id given to reorganize_session is that of the undone batch: its actions tell which files are
// back at their source.
TEST_F(ReorganizeCommandsTest, OrganizingAgainMovesWhatUndoPutBackAsANewReviewBatch) {
  aged_file("Downloads/invoice-northwind.txt", testing::kInvoiceText);
  const ordered_json first = call("scan_folder", ordered_json{{"path", home().path("Downloads")}}.dump());
  ASSERT_EQ(first["proposals"], 1) << first.dump();
  const std::string id = texts("SELECT id FROM proposals WHERE status = 'pending'").at(0);
  const std::string session = call("approve", ordered_json{{"ids", {id}}}.dump())["sessionId"];
  EXPECT_EQ(call("undo_session", ordered_json{{"id", session}}.dump())["restored"], 1);
  ASSERT_TRUE(std::filesystem::exists(home().path("Downloads/invoice-northwind.txt")));

  // Comes after the setup calls, so that the single update expected below is the one from
  // reorganize_session, registered with emitting_updated().
  events();
  const ordered_json again = call("reorganize_session", ordered_json{{"id", session}}.dump());
  ASSERT_TRUE(again["sessionId"].is_string()) << again.dump();
  // The new session id is taken from the reply itself; comparing dumped text also fixes the order
  // of the keys.
  EXPECT_EQ(again.dump(), ordered_json({{"sessionId", again["sessionId"]}, {"done", 1}, {"failed", ordered_json::array()}}).dump());
  EXPECT_EQ(texts("SELECT kind || ' ' || label FROM sessions WHERE id = '" + again["sessionId"].get<std::string>() + "'"),
            std::vector<std::string>{"review Organized again"});
  EXPECT_FALSE(std::filesystem::exists(home().path("Downloads/invoice-northwind.txt")));
  EXPECT_EQ(updated_events(), 1u);

  // Nothing of that batch is undone now: nothing to do.
  EXPECT_EQ(call("reorganize_session", ordered_json{{"id", session}}.dump()).dump(),
            R"({"sessionId":null,"done":0,"failed":[]})");
  // An id without actions yields no sources, so no pending proposal matches and the batch is empty
  // rather than an error.
  EXPECT_EQ(call("reorganize_session", R"({"id":"unknown"})")["done"], 0);
}

// Six rows go in and three come out: b (300), d (250) and a (100). The two newest, 500 and 400,
// point at no file, so keeping either would change the first entry.
TEST_F(ReorganizeCommandsTest, WaitingListsNewestFirstAndDropsWhatIsGone) {
  ensure_waiting();
  const std::string a = home().write("a.pdf", "a").string();
  const std::string b = home().write("b.pdf", "b").string();
  const std::string c = home().write("c.pdf", "c").string();
  const std::string d = home().write("d.pdf", "d").string();
  const std::string link = home().path("link.pdf").string();
  // The link itself exists but its target doesn't, which counts as gone.
  std::filesystem::create_symlink(home().path("nowhere.pdf"), link);
  waiting_row(a, "installer", 100, "NULL", "5000");
  waiting_row(b, "Duplicate", 300);  // a word outside the six reads as unsure and stays as stored
  // c.pdf exists, but the original it duplicates doesn't, so this row is dropped as well.
  waiting_row(c, "duplicate", 200, "'" + home().path("gone-original.pdf").string() + "'");
  waiting_row(d, "failed", 250, "'" + a + "'");
  waiting_row(home().path("deleted.pdf").string(), "failed", 400);
  waiting_row(link, "unsure", 500);

  const ordered_json list = call("waiting");
  ASSERT_EQ(list.size(), 3u) << list.dump();
  EXPECT_EQ(list[0].dump(), ordered_json({{"path", b}, {"name", "n"}, {"kind", "unsure"}, {"reason", "Because"},
                                          {"other", nullptr}, {"until", nullptr}, {"since", 300}})
                                .dump());
  EXPECT_EQ(list[1]["path"], d);
  EXPECT_EQ(list[1]["other"], a);
  EXPECT_EQ(list[2]["until"], 5000);
  // Listing also deletes the dropped rows from the table, while b keeps its stored word although
  // it was reported as unsure.
  EXPECT_EQ(texts("SELECT kind FROM waiting ORDER BY since"), (std::vector<std::string>{"installer", "failed", "Duplicate"}));
}

// The first row alone would be dropped, as its file is missing. The second holds text where
// `since` should be a number, and that failure must leave both rows in place.
TEST_F(ReorganizeCommandsTest, AnUnreadableRowFailsTheListingAndDeletesNothing) {
  ensure_waiting();
  waiting_row(home().path("gone.pdf").string(), "unsure", 100);
  sql("INSERT INTO waiting (path, name, kind, reason, since) VALUES ('/x', 'x', 'unsure', 'r', 'abc')");
  EXPECT_FALSE(error_of("waiting", "{}").empty());
  EXPECT_EQ(count("SELECT count(*) FROM waiting"), 2);
}

TEST_F(ReorganizeCommandsTest, RulesListAndDelete) {
  EXPECT_EQ(call("rules"), ordered_json::array());
  // No ids are given, so the table numbers the rows 1 and 2 in the order inserted.
  sql("INSERT INTO rules (text, keyword, dest, created_at) VALUES ('Acme goes to Clients', 'acme', '/h/Clients', 5), "
      "('Globex goes to Work', 'globex', '/h/Work', 6)");
  EXPECT_EQ(call("rules").dump(),
            R"([{"id":1,"text":"Acme goes to Clients","keyword":"acme","dest":"/h/Clients","createdAt":5},)"
            R"({"id":2,"text":"Globex goes to Work","keyword":"globex","dest":"/h/Work","createdAt":6}])");
  events();
  EXPECT_EQ(call("delete_rule", R"({"id":1})"), nullptr);
  // Deleting a rule that is already gone answers null too, and leaves the other rule alone.
  EXPECT_EQ(call("delete_rule", R"({"id":1})"), nullptr);
  EXPECT_EQ(call("rules").size(), 1u);
  EXPECT_EQ(call("delete_rule", R"({"id":2})"), nullptr);
  EXPECT_EQ(call("rules"), ordered_json::array());
  // delete_rule is registered without emitting_updated(), so even a deletion that removes a rule
  // announces nothing.
  EXPECT_EQ(updated_events(), 0u);
}

}  // namespace
}  // namespace quorvel
