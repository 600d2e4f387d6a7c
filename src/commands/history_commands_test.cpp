// Sessions, their moves, the week's summary and undo through the bridge, over moves made by
// approving proposals in the test and one clean-up to the home Trash.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "support/engine/ledger_rows.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Builds a ledger in two ways, by real approvals and by rows written directly, then checks what
// the history commands list, restore and add up. approved() and trashed() both return a session id
// and move the clock on, so that later sessions are newer and the order of undo is defined. Undo
// is followed through the reply, the file on disk, the proposals planned again and the updated
// event. Tests that write rows themselves let go of the database lock before calling a command,
// because each history command takes it itself.
class HistoryCommandsTest : public testing::CommandsTest {
 protected:
  HistoryCommandsTest() { use_real_time(); }
  // Approves a new proposal per name (as one batch); answers the batch's session id.
  std::string approved(const std::vector<std::string>& names) {
    ordered_json ids = ordered_json::array();
    for (const auto& name : names) ids.push_back(add_proposal("p-" + name, name).id);
    const ordered_json outcome = call("approve", ordered_json{{"ids", ids}}.dump());
    // Every name must have been moved, or the undo counts in the tests would rest on too few
    // actions.
    EXPECT_EQ(outcome["done"], names.size()) << outcome.dump();
    fixture.clock.advance(10);
    // Asking a null for a string would throw, so a batch without a session gives an empty id.
    return outcome["sessionId"].is_string() ? outcome["sessionId"].get<std::string>() : "";
  }
  // A clean-up that moved home/<name> to the home Trash, with the Trash's record of it.
  std::string trashed(const std::string& name) {
    const auto place = home().write(".local/share/Trash/files/" + name, "old " + name);
    // A trashed file has an info file of the same name, which records the path it came from. The
    // test writes both halves because no real clean-up runs here.
    home().write(".local/share/Trash/info/" + name + ".trashinfo",
                 "[Trash Info]\nPath=" + home().path(name).string() + "\nDeletionDate=2023-11-14T10:00:00\n");
    DbGuard db = fixture.state.lock_db();
    const int64_t now = fixture.clock.now_unix();
    const std::string session = testing::ledger_session(*db, SessionKind::trash, "Cleared space", now);
    // No proposal stands behind a clean-up, hence the nullopt. The source is the path in the home,
    // the destination the file in the Trash, and undo moves it from the second back to the first.
    testing::ledger_action(
        *db, NewAction{session, std::nullopt, ActionKind::trash, home().path(name).string(), place.string(), "Cache", 5},
        now);
    fixture.clock.advance(10);
    return session;
  }
  bool in_downloads(const std::string& name) { return std::filesystem::exists(home().path("Downloads/" + name)); }
  // Returns the stored reasons as JSON text, one string per pending proposal, so its size also
  // tells whether a file was planned twice.
  std::vector<std::string> pending_reasons(const std::string& name) {
    return texts("SELECT reasons FROM proposals WHERE status = 'pending' AND name = '" + name + "'");
  }
};

TEST_F(HistoryCommandsTest, ListSessionsLimit) {
  std::string newest;
  {
    DbGuard db = fixture.state.lock_db();
    // 101 sessions are one more than the default limit, so a missing limit shows as 100. The loop
    // counter is also the start time, which makes the last one created the newest.
    for (int64_t i = 1; i <= 101; ++i) {
      newest = testing::ledger_session(*db, SessionKind::automatic, "Organized", i);
      testing::ledger_action(*db, NewAction{newest, std::nullopt, ActionKind::move, "/a", "/b", "Invoice", 1}, 1);
    }
    // Its time of 500 would put it at the top of the list if sessions without actions were shown.
    testing::ledger_session(*db, SessionKind::automatic, "Nothing", 500);  // no actions: never listed
  }
  // A missing limit and null both mean 100, 0 gives an empty list, and -1 lifts the limit, so all
  // 101 sessions with an action come back.
  const struct {
    const char* args;
    size_t sessions;
  } cases[] = {{"{}", 100}, {R"({"limit":null})", 100}, {R"({"limit":0})", 0}, {R"({"limit":-1})", 101},
               {R"({"limit":3})", 3}};
  for (const auto& c : cases) EXPECT_EQ(call("list_sessions", c.args).size(), c.sessions) << c.args;
  EXPECT_EQ(call("list_sessions", R"({"limit":1})")[0].dump(),
            R"({"id":")" + newest + R"(","kind":"auto","label":"Organized","startedAt":101,"actionCount":1,)"
            R"("revertedCount":0,"bytes":1})");
  // A number sent as text is refused, not converted.
  EXPECT_EQ(error_of("list_sessions", R"({"limit":"5"})"),
            "invalid args `limit` for command `list_sessions`: invalid type: string \"5\", expected i64");
}

TEST_F(HistoryCommandsTest, SessionActionsWriteEveryKeyOldestFirst) {
  const std::string session = approved({"a.pdf", "b.pdf"});
  const ordered_json actions = call("session_actions", ordered_json{{"id", session}}.dump());
  ASSERT_EQ(actions.size(), 2u);
  const ordered_json first = actions[0];
  // The id and the time are copied from the reply, so for these two only the presence and position
  // of the key are tested. Comparing the dumps fixes the order of the keys, and null values must
  // be written out, not left off.
  EXPECT_EQ(first.dump(), ordered_json({{"id", first["id"]},
                                        {"sessionId", session},
                                        {"proposalId", "p-a.pdf"},
                                        {"kind", "move"},
                                        {"src", home().path("Downloads/a.pdf")},
                                        {"dst", home().path("Documents/Invoices/a.pdf")},
                                        {"category", "Invoice"},
                                        {"at", first["at"]},
                                        {"revertedAt", nullptr},
                                        {"reasons", {"Looks like an invoice", "From Northwind"}},
                                        {"confidence", 80},
                                        {"note", nullptr}})
                               .dump());
  EXPECT_EQ(actions[1]["proposalId"], "p-b.pdf");
  // An unknown session gives an empty list, not an error.
  EXPECT_EQ(call("session_actions", R"({"id":"unknown"})"), ordered_json::array());
}

TEST_F(HistoryCommandsTest, UndoneFilesComeBackAsProposalsAndStay) {
  const std::string session = approved({"a.pdf", "b.pdf"});
  const ordered_json actions = call("session_actions", ordered_json{{"id", session}}.dump());
  // Clears the events of the approval, so the counts below start at the first undo.
  events();
  EXPECT_EQ(call("undo_action", ordered_json{{"id", actions[0]["id"]}}.dump()).dump(), R"({"restored":1,"failed":[]})");
  EXPECT_TRUE(in_downloads("a.pdf"));
  EXPECT_EQ(updated_events(), 1u);
  // Only b.pdf is left to restore: an action already undone is neither repeated nor reported as
  // failed.
  EXPECT_EQ(call("undo_session", ordered_json{{"id", session}}.dump()).dump(), R"({"restored":1,"failed":[]})");
  EXPECT_TRUE(in_downloads("b.pdf"));
  EXPECT_EQ(updated_events(), 2u);
  for (const std::string name : {"a.pdf", "b.pdf"}) {
    // Exactly one pending proposal for each file, opening with the undo as its reason: the file
    // was planned again but left where it was restored.
    const auto reasons = pending_reasons(name);
    ASSERT_EQ(reasons.size(), 1u) << name;
    EXPECT_TRUE(reasons[0].starts_with(R"(["You undid this)")) << reasons[0];
  }
  // Everything already undone: nothing to do, and the page still hears of it.
  EXPECT_EQ(call("undo_session", ordered_json{{"id", session}}.dump()).dump(), R"({"restored":0,"failed":[]})");
  EXPECT_EQ(updated_events(), 3u);
}

TEST_F(HistoryCommandsTest, UndoAllLeavesTheTrashAloneAndStartsWithTheNewest) {
  const std::string older = approved({"old.pdf"});
  // Placed between the two approvals in time, so undo_all has to pass over it to reach the older
  // session.
  const std::string trash_session = trashed("cache.tmp");
  const std::string newer = approved({"new.pdf"});
  const ordered_json outcome = call("undo_all");
  EXPECT_EQ(outcome.dump(), R"({"restored":2,"failed":[]})");
  EXPECT_TRUE(in_downloads("old.pdf"));
  EXPECT_TRUE(in_downloads("new.pdf"));
  EXPECT_FALSE(std::filesystem::exists(home().path("cache.tmp")));
  // Feedback ids grow as rows are added, so p-new.pdf before p-old.pdf shows that the newest
  // session was undone first.
  EXPECT_EQ(texts("SELECT proposal_id FROM feedback WHERE kind = 'undo' ORDER BY id"),
            (std::vector<std::string>{"p-new.pdf", "p-old.pdf"}));
  EXPECT_EQ(count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL AND session_id IN ('" + older + "', '" +
                  newer + "')"),
            2);

  // One by one, the Trash's move does come back, and is not planned again.
  const ordered_json trash_actions = call("session_actions", ordered_json{{"id", trash_session}}.dump());
  EXPECT_EQ(call("undo_action", ordered_json{{"id", trash_actions[0]["id"]}}.dump())["restored"], 1);
  // The text written into the Trash is back at the original path, so the file itself was moved and
  // not just marked in the ledger.
  EXPECT_EQ(testing::read_text_file(home().path("cache.tmp")), "old cache.tmp");
  EXPECT_TRUE(pending_reasons("cache.tmp").empty());
}

TEST_F(HistoryCommandsTest, AFailingUndoSendsNothing) {
  const std::string session = approved({"a.pdf"});
  events();
  // Fails the undo at the point where the action is marked as reverted.
  sql("CREATE TRIGGER no_undo BEFORE UPDATE OF reverted_at ON actions BEGIN SELECT RAISE(ABORT, 'undo refused'); "
      "END");
  EXPECT_NE(error_of("undo_session", ordered_json{{"id", session}}.dump()).find("undo refused"), std::string::npos);
  // With the table gone, undo_all fails while reading the sessions, a different stage from the
  // trigger above. Neither failure may send an event.
  sql("DROP TABLE sessions");
  EXPECT_NE(error_of("undo_all", "{}").find("sessions"), std::string::npos);
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(HistoryCommandsTest, UndoArgumentsOfTheWrongType) {
  // Actions have integer ids and sessions text ids, so the two commands refuse opposite types.
  EXPECT_EQ(error_of("undo_action", R"({"id":"7"})"),
            "invalid args `id` for command `undo_action`: invalid type: string \"7\", expected i64");
  EXPECT_EQ(error_of("undo_session", R"({"id":7})"),
            "invalid args `id` for command `undo_session`: invalid type: integer `7`, expected a string");
}

TEST_F(HistoryCommandsTest, WeekSummaryOfTheLastSevenDays) {
  const int64_t now = fixture.clock.now_unix();
  // Takes the lock for one row at a time, so it is free again when the summary is asked for. Each
  // action counts 100 bytes.
  auto action = [&](ActionKind kind, const std::string& dst, int64_t at, const std::string& category = "Doc") {
    DbGuard db = fixture.state.lock_db();
    testing::ledger_action(*db, NewAction{"s", std::nullopt, kind, "/src/x", dst, category, 100}, at);
  };
  for (int i = 0; i < 2; ++i) action(ActionKind::move, "/h/Invoices/i" + std::to_string(i), now - 100);
  for (int i = 0; i < 2; ++i) action(ActionKind::move, "/h/Contracts/c" + std::to_string(i), now - 100);
  action(ActionKind::move_rename, "/h/Photos/p", now - 100);
  // A week is 604,800 seconds, so this move is one second too old.
  action(ActionKind::move, "/h/Old/o", now - 604'801);  // just outside the week
  action(ActionKind::archive, "/h/Archive/a", now - 100);
  // The category marks the original of a converted image; it is not counted as set aside, which
  // leaves one file and 100 bytes there.
  action(ActionKind::archive, "/h/Archive/b.png", now - 100, "Image (original)");
  action(ActionKind::image_output, "/h/Pictures/b.webp", now - 100);
  action(ActionKind::trash, "/h/.Trash/t", now - 100);
  // organized is 2 + 2 + 1 = 5, with the renaming move included and the trashed file left out. The
  // top list is named after the destination's parent folder. Contracts and Invoices tie at two and
  // are put in alphabetical order, although Invoices was written first.
  EXPECT_EQ(call("week_summary").dump(),
            R"({"organized":5,"setAside":1,"setAsideBytes":100,"images":1,)"
            R"("top":[["Contracts",2],["Invoices",2],["Photos",1]],"datesSoon":0})");
}

}  // namespace
}  // namespace quorvel
