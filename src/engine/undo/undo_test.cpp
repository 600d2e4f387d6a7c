/*
 * Runs the undo commands for one action, one session and everything against real files, with their
 * follow-ups replaced by recorders. A command undoes its actions, hands the restored paths on for
 * planning in a single call and then has the interface told. The tests look at the answer, at the
 * recorded calls and, through the fixture's own connection, at what was written to the database.
 */
#include "engine/undo/undo.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "engine/ledger/history.h"
#include "engine/undo/applied_moves_fixture.h"
#include "support/fake_trash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::AppliedMoves;
using testing::read_text_file;

// The commands with their follow-ups recorded: which paths were planned again (and whether the
// database lock was held for it) and how often the interface was told.
struct Commands {
  // Opens the fixture's database file a second time, so the commands work on their own connection
  // and the tests read back what was really stored. The callbacks capture this, so the object has
  // to stay where it was built.
  explicit Commands(AppliedMoves& m)
      : state(std::move(open_database(m.database().db_path())).value(), default_settings(m.path(""))),
        context{m.path(""),
                [this](const Database&, const Settings&, const fs::path&, const std::vector<std::string>& paths, const Clock&) {
                  // Keeps one list per call, so the tests can tell one call with two paths from
                  // two calls with one.
                  replanned.push_back(paths);
                },
                [this] { ++updates; },
                {trash, m.clock, m.places()}} {}

  testing::FakeTrash trash;
  AppState state;
  std::vector<std::vector<std::string>> replanned;
  int updates = 0;
  UndoContext context;
};

TEST(UndoCommands, OneActionIsPlannedAgainAndAnnounced) {
  AppliedMoves m;
  Commands commands(m);
  const int64_t id = m.move(m.session(), "Downloads/a.pdf", "Docs");
  auto outcome = undo_action(commands.state, commands.context, id);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(undo_outcome_to_json(*outcome).dump(), R"({"restored":1,"failed":[]})");
  EXPECT_EQ(commands.replanned, (std::vector<std::vector<std::string>>{{m.path("Downloads/a.pdf").string()}}));
  EXPECT_EQ(commands.updates, 1);
  EXPECT_EQ(m.texts("SELECT kind FROM feedback"), std::vector<std::string>{"undo_one"});

  // No record is added to the fake Trash for this item, and it is taken back all the same.
  const fs::path place = m.write("Trash/files/old.log");
  const int64_t trashed = m.record(NewAction{m.session(SessionKind::trash), std::nullopt, ActionKind::trash,
                                             m.path("old.log").string(), place.string(), "Log", 1, {}, std::nullopt});
  outcome = undo_action(commands.state, commands.context, trashed);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 1u);
  EXPECT_TRUE(fs::exists(m.path("old.log")));
  // Even a call with an empty list would make this 2, so planning is not called at all.
  EXPECT_EQ(commands.replanned.size(), 1u);  // nothing from the Trash is planned again
  EXPECT_EQ(commands.updates, 2);

  // An unknown id is a failure inside a successful answer; an error result is kept for the
  // database.
  outcome = undo_action(commands.state, commands.context, 999);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(undo_outcome_to_json(*outcome).dump(), R"({"restored":0,"failed":[{"name":"","reason":"Unknown action"}]})");
}

TEST(UndoCommands, SessionReportsItsFailures) {
  AppliedMoves m;
  Commands commands(m);
  const std::string session = m.session();
  m.move(session, "Downloads/a.pdf", "Docs");
  m.move(session, "Downloads/b.pdf", "Docs");
  m.move(session, "Downloads/c.pdf", "Docs");
  // The middle move fails, so the restored paths skip from c to a, and both still go out in one
  // call.
  fs::remove(m.path("Docs/b.pdf"));
  auto outcome = undo_session(commands.state, commands.context, session);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(undo_outcome_to_json(*outcome).dump(),
            R"({"restored":2,"failed":[{"name":"b.pdf","reason":"It was moved or deleted since — nothing to restore"}]})");
  EXPECT_EQ(commands.replanned, (std::vector<std::vector<std::string>>{
                                    {m.path("Downloads/c.pdf").string(), m.path("Downloads/a.pdf").string()}}));
  EXPECT_EQ(m.texts("SELECT kind FROM feedback"), (std::vector<std::string>{"undo", "undo"}));
}

TEST(UndoCommands, EverythingLeavesTrashSessionsAndFinishedSessionsAlone) {
  AppliedMoves m;
  Commands commands(m);
  const std::string finished = m.session();
  m.move(finished, "Downloads/done.pdf", "Old");
  // Undone beforehand, which leaves one feedback row and done.pdf back in Downloads; undo of
  // everything must not count it again.
  ASSERT_TRUE(undo_session(commands.state, commands.context, finished).ok());
  const fs::path place = m.write("Trash/files/cache.bin");
  m.record(NewAction{m.session(SessionKind::trash), std::nullopt, ActionKind::trash, m.path("cache.bin").string(),
                     place.string(), "Cache", 1, {}, std::nullopt});
  const std::string older = m.session();
  m.move(older, "Downloads/a.pdf", "Docs/A");
  const std::string newer = m.session(SessionKind::automatic);
  m.move(newer, "Downloads/b.pdf", "Docs/B");
  m.move(newer, "Desktop/c.pdf", "Docs/B");
  // Drops the call made for the finished session, so only what undo_all does is compared.
  commands.replanned.clear();

  auto outcome = undo_all(commands.state, commands.context);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 3u);
  EXPECT_TRUE(outcome->failed.empty());
  // The newer session goes first and each session runs backwards: c, b, then a. An automatic
  // session is treated like any other, and all paths go out in one call.
  EXPECT_EQ(commands.replanned,
            (std::vector<std::vector<std::string>>{{m.path("Desktop/c.pdf").string(), m.path("Downloads/b.pdf").string(),
                                                    m.path("Downloads/a.pdf").string()}}));
  EXPECT_TRUE(fs::exists(place));  // still in the Trash
  // Docs held only A and B, so it goes as well once both are empty.
  EXPECT_FALSE(fs::exists(m.path("Docs")));
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 1);  // the Trash action
  EXPECT_EQ(m.count("SELECT count(*) FROM feedback WHERE kind = 'undo'"), 4);    // 1 earlier + 3 now
}

// An action a newer version recorded is listed as of a kind unknown here and left alone; undo of
// everything puts back the rest and says why that one stays.
TEST(UndoCommands, EverythingSkipsAnActionOfAnUnknownKind) {
  AppliedMoves m;
  Commands commands(m);
  const std::string session = m.session();
  m.move(session, "Downloads/a.pdf", "Docs");
  const fs::path shrunk = m.write("Pictures/photo.avif", "newer");
  // Written in plain SQL because the kind has no value in ActionKind. It sits between two ordinary
  // moves, so undo has to get past it to reach a.pdf.
  ASSERT_TRUE(m.db().execute("INSERT INTO actions (session_id, kind, src, dst, category, size, created_dirs, at) "
                             "VALUES (?1, 'shrink', ?2, ?3, 'Image', 5, '[]', 1)",
                             session, m.path("Pictures/photo.png").string(), shrunk.string()).ok());
  m.move(session, "Downloads/b.pdf", "Docs");

  auto listed = list_session_actions(m.db(), session);
  ASSERT_TRUE(listed.ok()) << listed.error().message;
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ((*listed)[1].kind, std::nullopt);
  EXPECT_EQ(history_action_to_json((*listed)[1])["kind"], "unknown");

  auto outcome = undo_all(commands.state, commands.context);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(undo_outcome_to_json(*outcome).dump(),
            R"({"restored":2,"failed":[{"name":"photo.avif","reason":"Quorvel can't undo this — a newer version of Quorvel did it"}]})");
  EXPECT_TRUE(fs::exists(m.path("Downloads/a.pdf")));
  EXPECT_TRUE(fs::exists(m.path("Downloads/b.pdf")));
  EXPECT_EQ(read_text_file(shrunk), "newer");
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 1);
}

}  // namespace
}  // namespace quorvel
