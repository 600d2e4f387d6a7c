/*
 * Exercises the three blockers against a test database, first one at a time and then together.
 * Most calls pass true for skip_reference_check, which keeps the search of indexed texts out of
 * tests about feedback and preferences. Comparing whole lists of sentences checks the wording, the
 * order and the absence of further reasons at once.
 */
#include "engine/learning/review_blockers.h"

#include <gtest/gtest.h>

#include "engine/index/file_index.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// Written out in full, so a change of wording fails here; the 2 is the objection count filled in
// by the code under test.
const char* const kObjections =
    "You dismissed, corrected or undid this destination 2 times. Review required even for an automatic rule.";
const char* const kNeedsApproval =
    "Your previous corrections need destination approval before similar files move automatically.";
const char* const kReferenced =
    "An indexed document references this file's current path. Moving it may break that reference; review required.";

std::vector<std::string> sentences(const std::vector<AskedReason>& reasons) {
  std::vector<std::string> texts;
  for (const auto& reason : reasons) texts.push_back(reason.sentence);
  return texts;
}

// Sets the three fields the blockers read; the destination and key match the defaults used by
// add_feedback.
Proposal proposal_for(const std::string& src) {
  Proposal p;
  p.src = src;
  p.dest_dir = "/h/Docs/Bills";
  p.pref_key = "bill|acme";
  return p;
}

// The kind varies while the key stays fixed, so only the kind and the destination decide whether a
// row counts as an objection.
void add_feedback(const Database& db, const char* kind, const char* dest = "/h/Docs/Bills") {
  ASSERT_TRUE(db.execute("INSERT INTO feedback (kind, key, dest, at) VALUES (?1, 'bill|acme', ?2, 1)", kind, dest).ok());
}

void index_text(const Database& db, const std::string& path, const std::string& text) {
  FileIndexRecord r;
  r.path = path;
  r.name = "x";
  r.kind = FileKind::Document;
  r.category = "Document";
  r.text = text;
  ASSERT_TRUE(record_file(db, r).ok());
}

TEST(ReviewBlockers, RepeatedObjectionsSinceTheCheckpointBlock) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const Proposal p = proposal_for("/h/Downloads/bill.pdf");
  add_feedback(db, "reject");
  // One objection is below the threshold of two.
  EXPECT_TRUE(list_auto_move_blockers(db, p, true)->empty());
  // Neither the approval nor the rejection of another folder counts, so the undo below is the
  // second objection and the sentence says 2.
  add_feedback(db, "approve");
  add_feedback(db, "reject", "/h/Elsewhere");
  add_feedback(db, "undo_one");
  EXPECT_EQ(sentences(*list_auto_move_blockers(db, p, true)), std::vector<std::string>{kObjections});

  // Four feedback rows exist by now, so a checkpoint at 4 covers them all and the count falls back
  // to 0. The two added afterwards reach the threshold again.
  ASSERT_TRUE(db.exec("INSERT INTO learning_checkpoints VALUES ('bill|acme', '/h/Docs/Bills', 4)").ok());
  EXPECT_TRUE(list_auto_move_blockers(db, p, true)->empty());
  add_feedback(db, "correct_away");
  add_feedback(db, "reject");
  EXPECT_EQ(sentences(*list_auto_move_blockers(db, p, true)), std::vector<std::string>{kObjections});
}

TEST(ReviewBlockers, LearnedPreferencesNeedAConfirmedDestination) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const Proposal p = proposal_for("/h/Downloads/bill.pdf");
  EXPECT_TRUE(list_auto_move_blockers(db, p, true)->empty());
  // The preference points to another folder than the proposal, yet it still asks for confirmation,
  // because the key alone decides that something was learned.
  ASSERT_TRUE(db.exec("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('bill|acme', '/h/Other', 1, 1)").ok());
  EXPECT_EQ(sentences(*list_auto_move_blockers(db, p, true)), std::vector<std::string>{kNeedsApproval});
  ASSERT_TRUE(db.exec("INSERT INTO confirmed_destinations VALUES ('bill|acme', '/h/Docs/Bills')").ok());
  EXPECT_TRUE(*is_destination_confirmed(db, "bill|acme", "/h/Docs/Bills"));
  EXPECT_TRUE(list_auto_move_blockers(db, p, true)->empty());
}

TEST(ReviewBlockers, OnlyOtherExistingFilesCountAsReferences) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const auto& home = fixture.home();
  const std::string src = home.write("Downloads/bill.pdf", "x").string();
  // Neither row may count: the first is the file itself, and the second names a file that was
  // never written to disk.
  index_text(db, src, "my own path is " + src);
  index_text(db, home.path("Docs/deleted-notes.txt").string(), "see " + src);
  const Proposal p = proposal_for(src);
  EXPECT_TRUE(list_auto_move_blockers(db, p, false)->empty());

  const std::string notes = home.write("Docs/notes.txt", "x").string();
  index_text(db, notes, "the bill is at " + src + " for now");
  EXPECT_EQ(*find_files_mentioning_path(db, src), std::vector<std::string>{notes});
  EXPECT_EQ(sentences(*list_auto_move_blockers(db, p, false)), std::vector<std::string>{kReferenced});
  EXPECT_TRUE(list_auto_move_blockers(db, p, true)->empty());  // privacy mode skips the search

  // Two objections and an unconfirmed preference join the reference found above, which shows that
  // one reason does not hide another and fixes their order.
  add_feedback(db, "reject");
  add_feedback(db, "reject");
  ASSERT_TRUE(db.exec("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('bill|acme', '/h/Other', 1, 1)").ok());
  EXPECT_EQ(sentences(*list_auto_move_blockers(db, p, false)), (std::vector<std::string>{kObjections, kNeedsApproval, kReferenced}));
}

}  // namespace
}  // namespace quorvel
