/*
 * Checks the history queries, their JSON forms and the two locked commands against a new database
 * for each test. Most tests start from seed(), whose four actions get ids 1 to 4 in insertion
 * order, and the expected lists are written in those ids. The seeded rows differ on purpose: one
 * action is undone, one went to the Trash, one names a proposal without a row and one has
 * unreadable reasons. Adding or reordering seeded actions therefore changes the expectations of
 * several tests.
 */
#include "engine/ledger/history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ledger/history_json.h"
#include "engine/store/proposal_store.h"
#include "support/engine/ledger_rows.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::FakeClock;
using testing::ledger_action;
using testing::ledger_session;
using testing::TestDatabase;

// The sessions seed() makes.
struct Seeded {
  // The ids in order of start time, 1000 to 4000. The session in empty gets no action, so the
  // summaries must leave it out.
  std::string s1, s2, s3, empty;
};

// Seeds sessions and actions through the ledger and proposals with plain SQL, so the queries are
// checked against the rows the application writes.
Seeded seed(const Database& db) {
  const Seeded s{ledger_session(db, SessionKind::automatic, "Organized automatically", 1000),
                 ledger_session(db, SessionKind::review, "Approved", 2000),
                 ledger_session(db, SessionKind::trash, "Cleared space", 3000),
                 ledger_session(db, SessionKind::review, "Nothing moved", 4000)};
  // There is deliberately no row for p2, which action 2 names, and the reasons of p3 are not JSON,
  // so a failed join and a failed parse are covered separately.
  EXPECT_TRUE(db.exec(R"SQL(
INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, confidence, status, size,
                       created_at, pref_key) VALUES
  ('p1', 'organize', '/h/a.pdf', 'a.pdf', '/h/Docs', 'Invoice', 'pdf', '["Looks like an invoice","From Acme"]', 88,
   'done', 10, 900, 'invoice|acme'),
  ('p3', 'organize', '/h/c.pdf', 'c.pdf', '/h/Docs', 'Invoice', 'pdf', 'broken', 70, 'done', 30, 900, 'invoice|acme');
)SQL")
                  .ok());
  // The number after the action is when it was made; a second number, as for action 2 below, is
  // when it was undone. Times rise with the ids, so newest first means 4, 3, 2, 1.
  ledger_action(db, NewAction{s.s1, "p1", ActionKind::move, "/h/a.pdf", "/h/Docs/a.pdf", "Invoice", 10, {"/h/Docs"}},
                1001);
  ledger_action(
      db, NewAction{s.s1, "p2", ActionKind::move_rename, "/h/b.pdf", "/h/Docs/B.pdf", "Invoice", 20, {}, "Renamed"},
      1002, 1500);
  ledger_action(db, NewAction{s.s2, "p3", ActionKind::move, "/h/c.pdf", "/h/Docs/c.pdf", "Invoice", 30}, 2001);
  // The newest action of all is the move to the Trash, so a query that forgot to leave those out
  // would show it first.
  ledger_action(db, NewAction{s.s3, std::nullopt, ActionKind::trash, "/h/cache", "/h/.Trash/cache", "Cache", 400}, 3001);
  // A created-folders column that does not read as a list (written by hand): the reader survives it.
  EXPECT_TRUE(db.exec("UPDATE actions SET created_dirs = 'not json' WHERE id = 2").ok());
  return s;
}

std::vector<int64_t> ids_of(const std::vector<HistoryAction>& actions) {
  std::vector<int64_t> ids;
  for (const auto& a : actions) ids.push_back(a.id);
  return ids;
}

TEST(History, RecentActionsJoinTheirProposals) {
  TestDatabase fixture;
  const Seeded s = seed(fixture.db());
  auto recent = recent_history_actions(fixture.db(), 8);
  ASSERT_TRUE(recent.ok()) << recent.error().message;
  EXPECT_EQ(ids_of(*recent), (std::vector<int64_t>{3, 2, 1}));  // newest first, no Trash
  // Comparing the dumped text fixes the order of the keys as well as their values, and shows that
  // missing values are written as null rather than dropped.
  EXPECT_EQ(history_action_to_json(recent->at(2)).dump(),
            R"({"id":1,"sessionId":")" + s.s1 + R"(","proposalId":"p1","kind":"move","src":"/h/a.pdf","dst":"/h/Docs/a.pdf",)"
            R"("category":"Invoice","at":1001,"revertedAt":null,"reasons":["Looks like an invoice","From Acme"],)"
            R"("confidence":88,"note":null})");
  const HistoryAction& orphan = recent->at(1);  // its proposal row is gone
  EXPECT_EQ(orphan.proposal_id, "p2");
  EXPECT_TRUE(orphan.reasons.empty());
  EXPECT_FALSE(orphan.confidence.has_value());
  EXPECT_EQ(orphan.reverted_at, 1500);
  EXPECT_EQ(orphan.note, "Renamed");
  EXPECT_TRUE(recent->at(0).reasons.empty());  // unreadable reasons
  // Unreadable reasons cost only the reasons: the confidence of p3 still arrives.
  EXPECT_EQ(recent->at(0).confidence, 70);
  // The Trash filter has to apply before the limit. If the newest row were taken first, that would
  // be action 4 and the list would come back empty.
  EXPECT_EQ(ids_of(*recent_history_actions(fixture.db(), 1)), std::vector<int64_t>{3});
}

TEST(History, SessionActionsAndCreatedFolders) {
  TestDatabase fixture;
  const Seeded s = seed(fixture.db());
  EXPECT_EQ(ids_of(*list_session_actions(fixture.db(), s.s1)), (std::vector<int64_t>{1, 2}));
  // Unlike the recent list, a session's own list keeps its moves to the Trash.
  EXPECT_EQ(ids_of(*list_session_actions(fixture.db(), s.s3)), std::vector<int64_t>{4});

  auto with_dirs = get_action_with_created_dirs(fixture.db(), 1);
  ASSERT_TRUE(with_dirs.ok() && with_dirs->has_value());
  EXPECT_EQ((*with_dirs)->first.dst, "/h/Docs/a.pdf");
  EXPECT_EQ((*with_dirs)->second, std::vector<std::string>{"/h/Docs"});
  // The stored list of action 2 is the text seed() broke; the action itself must still be found,
  // with no folders. Only an id without a row, such as 99 below, gives none.
  EXPECT_TRUE((*get_action_with_created_dirs(fixture.db(), 2))->second.empty());
  EXPECT_FALSE(get_action_with_created_dirs(fixture.db(), 99)->has_value());
}

TEST(History, LastUndoableSessionSkipsTrashAndUndoneActions) {
  TestDatabase fixture;
  const Seeded s = seed(fixture.db());
  // Session s3 is newer but holds only a move to the Trash, so the answer comes from action 3 in
  // s2.
  EXPECT_EQ(*last_undoable_session_id(fixture.db()), s.s2);
  // Action 2 was undone by seed() and action 4 is in the Trash, so undoing 1 and 3 leaves nothing
  // that can be undone.
  for (const int64_t id : {1, 3}) ASSERT_TRUE(mark_action_reverted(fixture.db(), id, FakeClock(5000)).ok());
  EXPECT_FALSE(last_undoable_session_id(fixture.db())->has_value());
}

TEST(History, SessionSummariesCountActionsAndBytes) {
  TestDatabase fixture;
  const Seeded s = seed(fixture.db());
  // Starts in the same second as s2 but is inserted later, which makes the order of the two depend
  // on the tie rule alone.
  const std::string s4 = ledger_session(fixture.db(), SessionKind::review, "Same second", 2000);
  ledger_action(fixture.db(), NewAction{s4, std::nullopt, ActionKind::move, "/x", "/y", "Other", 5}, 2002, 2003);
  auto sessions = query_session_summaries(fixture.db(), 10);
  ASSERT_TRUE(sessions.ok()) << sessions.error().message;
  std::vector<std::string> order;
  // The loop variable hides the seeded s only inside the loop; the expectation below reads the
  // seeded ids again.
  for (const auto& s : *sessions) order.push_back(s.id);
  EXPECT_EQ(order, (std::vector<std::string>{s.s3, s4, s.s2, s.s1}));  // no empty session; tie: later first
  // The bytes include the undone action: 10 for action 1 plus 20 for action 2 gives 30, although
  // one of the two is reverted.
  EXPECT_EQ(session_summary_to_json(sessions->back()).dump(),
            R"({"id":")" + s.s1 + R"(","kind":"auto","label":"Organized automatically","startedAt":1000,"actionCount":2,)"
            R"("revertedCount":1,"bytes":30})");
  EXPECT_EQ(sessions->at(1).reverted_count, sessions->at(1).action_count);  // fully undone
}

TEST(History, OrganizedCountsLeaveOutUndoneAndTrash) {
  TestDatabase fixture;
  seed(fixture.db());
  auto counts = count_organized_actions(fixture.db(), 2000);
  ASSERT_TRUE(counts.ok());
  // Actions 1 and 3 still stand, made at 1001 and 2001. Only the second is at or after 2000, so
  // since is 1 and total is 2.
  EXPECT_EQ(counts->since, 1);
  EXPECT_EQ(counts->total, 2);
}

TEST(History, PendingProposalsByKind) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  struct Row {
    const char* id;
    ProposalKind kind;
    ProposalStatus status;
    uint8_t confidence;
    int64_t created_at;
  };
  // The two clean-up rows share confidence 93, so only their creation time can order them. The
  // done row has the highest confidence and the latest time of the clean-ups, so it would lead the
  // list if the status were ignored.
  for (const Row& r : std::vector<Row>{{"org", ProposalKind::organize, ProposalStatus::pending, 99, 1},
                                       {"dup", ProposalKind::duplicate, ProposalStatus::pending, 97, 1},
                                       {"old", ProposalKind::cleanup, ProposalStatus::pending, 93, 1},
                                       {"new", ProposalKind::cleanup, ProposalStatus::pending, 93, 2},
                                       {"done", ProposalKind::cleanup, ProposalStatus::done, 99, 3}}) {
    Proposal p;
    p.id = r.id;
    p.kind = r.kind;
    p.status = r.status;
    p.confidence = r.confidence;
    p.created_at = r.created_at;
    p.size = 100;
    ASSERT_TRUE(insert_proposal(db, p).ok());
  }
  // One organize proposal, then three others of 100 bytes each, which makes 300; the done one adds
  // to neither count.
  EXPECT_EQ(pending_proposal_counts(db).value(), (PendingCounts{1, 3, 300}));
  auto pending = list_pending_proposals(db, {ProposalKind::cleanup, ProposalKind::duplicate});
  ASSERT_TRUE(pending.ok()) << pending.error().message;
  std::vector<std::string> ids;
  for (const auto& p : *pending) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"dup", "new", "old"}));
}

TEST(History, PendingCountsOfAnEmptyTableAreZero) {
  TestDatabase fixture;
  // In SQL a SUM over no rows is NULL, not 0, so the empty table is a case of its own.
  EXPECT_EQ(pending_proposal_counts(fixture.db()).value(), (PendingCounts{0, 0, 0}));
}

TEST(HistoryCommands, ListSessionsDefaultsToAHundred) {
  TestDatabase fixture;
  AppState state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home()));
  std::vector<std::string> ids;
  {
    // The guard must be gone before the commands below run, because they take the same lock
    // themselves.
    DbGuard db = state.lock_db();
    // One session more than the default limit, each starting a second after the one before, so the
    // last id is the newest and the default list has to cut one off.
    for (int64_t i = 0; i < 101; ++i) {
      ids.push_back(ledger_session(*db, SessionKind::review, "Approved", i));
      // Without an action the session would not be listed at all.
      ledger_action(*db, NewAction{ids.back(), std::nullopt, ActionKind::move, "/a", "/b", "Other", 1}, 1);
    }
  }
  EXPECT_EQ(list_sessions(state, std::nullopt)->size(), 100u);
  EXPECT_EQ(list_sessions(state, 3)->front().id, ids.back());
  EXPECT_EQ(session_actions(state, ids[7])->size(), 1u);
}

}  // namespace
}  // namespace quorvel
