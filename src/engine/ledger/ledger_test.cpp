/*
 * Checks the stored form of sessions and actions by writing through the ledger's functions and
 * reading the columns back with plain SQL. A fake clock makes the time stamps exact, and the
 * expected words are spelled out, so a change to what existing databases hold fails here.
 */
#include "engine/ledger/ledger.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

TEST(SessionStore, CreatesSessionsAndAppendsActions) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  testing::FakeClock clock(1'710'000'000);
  auto session = create_session(db, SessionKind::automatic, "Organized automatically", clock);
  ASSERT_TRUE(session.ok()) << session.error().message;
  // A UUID's text is 32 hexadecimal digits and 4 hyphens.
  EXPECT_EQ(session->size(), 36u);
  auto stmt = db.prepare("SELECT kind, label, started_at FROM sessions WHERE id = ?1");
  stmt->bind(1, *session);
  ASSERT_TRUE(*stmt->step());
  EXPECT_EQ(stmt->text(0), "auto");
  EXPECT_EQ(stmt->text(1), "Organized automatically");
  EXPECT_EQ(stmt->integer(2), 1'710'000'000);

  // Sets the action's time apart from the session's start: 1'710'000'000 + 5 is the `at` expected
  // below.
  clock.advance(5);
  // The byte 0xff is never valid UTF-8, so the second folder shows that the JSON text gets a
  // replacement character instead of the raw byte.
  NewAction action{*session, "p1", ActionKind::move_rename, "/h/Downloads/a.pdf", "/h/Docs/Bills/A.pdf", "Bill", 10,
                   {"/h/Docs/Bills", std::string("/h/Docs/Bad\xff")}, "Renamed to “A (2).pdf” because “A.pdf” already existed there"};
  auto first = record_action(db, action, clock);
  ASSERT_TRUE(first.ok()) << first.error().message;
  // The same action again with its optional parts cleared: the absent proposal and note must be
  // stored as NULL, while an empty folder list is still the JSON text "[]".
  action.proposal_id.reset();
  action.kind = ActionKind::image_output;
  action.created_dirs.clear();
  action.note.reset();
  auto second = record_action(db, action, clock);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, *first + 1);

  auto rows = db.prepare("SELECT proposal_id, kind, created_dirs, at, note, reverted_at FROM actions ORDER BY id");
  ASSERT_TRUE(*rows->step());
  EXPECT_EQ(rows->text(0), "p1");
  EXPECT_EQ(rows->text(1), "move_rename");
  EXPECT_EQ(rows->text(2), R"(["/h/Docs/Bills","/h/Docs/Bad�"])");
  EXPECT_EQ(rows->integer(3), 1'710'000'005);
  EXPECT_EQ(rows->text(4), "Renamed to “A (2).pdf” because “A.pdf” already existed there");
  // A new action carries no undo stamp.
  EXPECT_TRUE(rows->is_null(5));
  ASSERT_TRUE(*rows->step());
  EXPECT_TRUE(rows->is_null(0));
  EXPECT_EQ(rows->text(1), "image_output");
  EXPECT_EQ(rows->text(2), "[]");
  EXPECT_TRUE(rows->is_null(4));
}

// Covers the words the test above doesn't store; "auto", "move_rename" and "image_output" are
// checked there.
TEST(SessionStore, KindWords) {
  EXPECT_STREQ(session_kind_word(SessionKind::review), "review");
  EXPECT_STREQ(session_kind_word(SessionKind::images), "images");
  EXPECT_STREQ(session_kind_word(SessionKind::trash), "trash");
  EXPECT_STREQ(action_kind_word(ActionKind::move), "move");
  EXPECT_STREQ(action_kind_word(ActionKind::move_folder), "move_folder");
  EXPECT_STREQ(action_kind_word(ActionKind::archive), "archive");
  EXPECT_STREQ(action_kind_word(ActionKind::trash), "trash");
}

}  // namespace
}  // namespace quorvel
