#include "engine/undo/undo.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "engine/undo/applied_moves_fixture.h"
#include "support/fake_trash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::AppliedMoves;

// The commands with their follow-ups recorded: which paths were planned again (and whether the
// database lock was held for it) and how often the interface was told.
struct Commands {
  explicit Commands(AppliedMoves& m)
      : state(std::move(open_database(m.database().db_path())).value(), default_settings(m.path(""))),
        context{m.path(""),
                [this](const Database&, const Settings&, const fs::path&, const std::vector<std::string>& paths, const Clock&) {
                  replanned.push_back(paths);
                },
                [this] { ++updates; },
                {trash, m.clock}} {}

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

  const fs::path place = m.write("Trash/files/old.log");
  const int64_t trashed = m.record(NewAction{m.session(SessionKind::trash), std::nullopt, ActionKind::trash,
                                             m.path("old.log").string(), place.string(), "Log", 1, {}, std::nullopt});
  outcome = undo_action(commands.state, commands.context, trashed);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 1u);
  EXPECT_TRUE(fs::exists(m.path("old.log")));
  EXPECT_EQ(commands.replanned.size(), 1u);  // nothing from the Trash is planned again
  EXPECT_EQ(commands.updates, 2);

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
  ASSERT_TRUE(undo_session(commands.state, commands.context, finished).ok());
  const fs::path place = m.write("Trash/files/cache.bin");
  m.record(NewAction{m.session(SessionKind::trash), std::nullopt, ActionKind::trash, m.path("cache.bin").string(),
                     place.string(), "Cache", 1, {}, std::nullopt});
  const std::string older = m.session();
  m.move(older, "Downloads/a.pdf", "Docs/A");
  const std::string newer = m.session(SessionKind::automatic);
  m.move(newer, "Downloads/b.pdf", "Docs/B");
  m.move(newer, "Desktop/c.pdf", "Docs/B");
  commands.replanned.clear();

  auto outcome = undo_all(commands.state, commands.context);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 3u);
  EXPECT_TRUE(outcome->failed.empty());
  EXPECT_EQ(commands.replanned,
            (std::vector<std::vector<std::string>>{{m.path("Desktop/c.pdf").string(), m.path("Downloads/b.pdf").string(),
                                                    m.path("Downloads/a.pdf").string()}}));
  EXPECT_TRUE(fs::exists(place));  // still in the Trash
  EXPECT_FALSE(fs::exists(m.path("Docs")));
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 1);  // the Trash action
  EXPECT_EQ(m.count("SELECT count(*) FROM feedback WHERE kind = 'undo'"), 4);    // 1 earlier + 3 now
}

}  // namespace
}  // namespace quorvel
