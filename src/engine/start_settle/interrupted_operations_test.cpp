// Settling what a kill left in the journal of file operations: each case is the state between an
// operation's first step and its record, and what start-up makes of it.
#include "engine/start_settle/interrupted_operations.h"

#include <gtest/gtest.h>

#include "util/home_path.h"
#include <sys/stat.h>

#include "app/db/markers.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/ledger.h"
#include "engine/store/proposal_store.h"
#include "support/fake_clock.h"
#include "support/fake_trash.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Gives each test a database, a home folder, a clock fixed at 1800000000 and a trash inside that
// home. Tests journal an intent, change the files by hand to imitate the point where the process
// died, and then call settle. No test writes the missing record itself, so rows found afterwards
// come from settling.
class InterruptedOperations : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path path(std::string_view relative) const { return fixture.home().path(relative); }
  std::vector<std::string> texts(const std::string& sql) const { return fixture.texts(sql); }

  // The intent of moving the item at `item` into `folder`, journalled now.
  FileIntent journal(ActionKind kind, const fs::path& item, const fs::path& folder) const {
    FileIntent intent;
    intent.action.session_id = session;
    intent.action.kind = kind;
    intent.action.src = item.string();
    intent.action.category = "Image";
    intent.item = item.string();
    intent.folder = folder.string();
    // The identity has to be taken while the item is still at its path, because the tests rename
    // it only after journalling.
    EXPECT_TRUE(identify_item(intent));
    intent.id = record_file_intent(db(), intent).value();
    return intent;
  }
  // Goes through the same wiring as start-up but returns the status, where the start-up hook would
  // only log a failure.
  Status settle() const { return settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}); }

  // The order of these members matters: the trash and the session are built from the fixture, and
  // the session also needs the clock.
  testing::TestDatabase fixture;
  testing::FakeClock clock{1'800'000'000};
  testing::FakeTrash trash{fixture.home().path("trash")};
  std::string session = create_session(fixture.db(), SessionKind::images, "Converted 2 images", clock).value();
};

// Covers moves whose file step was done but whose action row was not yet written. Settling must
// find the item by its identity, not by the expected name.
TEST_F(InterruptedOperations, AMoveThatHappenedGetsItsRecordWhateverNameItGot) {
  const fs::path original = fixture.home().write("Pictures/a.jpg", "a");
  journal(ActionKind::archive, original, path("Archive/2027-01"));
  fs::create_directories(path("Archive/2027-01"));
  // The file lands as "a (2).jpg" although the intent names only the folder, as happens when a.jpg
  // is already taken. The recorded destination must carry the new name.
  fs::rename(original, path("Archive/2027-01/a (2).jpg"));
  const fs::path trashed = fixture.home().write("Media/b.bin", "b");
  // A move to the trash has no destination folder to journal, so the recorded path has to come
  // from the trash.
  journal(ActionKind::trash, trashed, {});
  fs::create_directories(path("trash"));
  fs::rename(trashed, path("trash/b.bin"));

  ASSERT_TRUE(settle().ok());
  EXPECT_EQ(texts("SELECT kind || ' ' || src || ' ' || dst FROM actions ORDER BY id"),
            (std::vector<std::string>{"archive " + original.string() + " " + path("Archive/2027-01/a (2).jpg").string(),
                                      "trash " + trashed.string() + " " + path("trash/b.bin").string()}));
  EXPECT_TRUE(texts("SELECT id FROM file_intents").empty());
}

// Three leftovers that must not become actions: a complete output still under its temporary name,
// a half-written one, and an archive move that never began. The two temporary files are deleted,
// while the user's own c.jpg stays.
TEST_F(InterruptedOperations, AResultNeverNamedIsRemovedAndAnEmptySessionGoes) {
  const fs::path unnamed = fixture.home().write("Pictures/.quorvel-1.part", "complete but never named");
  journal(ActionKind::image_output, unnamed, path("Pictures"));
  const fs::path half = fixture.home().write("Pictures/.quorvel-2.part", "half");
  const FileIntent before_identity = journal(ActionKind::image_output, half, path("Pictures"));
  // Replaces the identity that journal stored with zeros, so this temporary file has to be removed
  // without a matching identity.
  ASSERT_TRUE(set_file_intent_identity(db(), before_identity.id, 0, 0).ok());
  const fs::path untouched = fixture.home().write("Pictures/c.jpg", "c");
  journal(ActionKind::archive, untouched, path("Archive/2027-01"));

  ASSERT_TRUE(settle().ok());
  EXPECT_FALSE(fs::exists(unnamed));
  EXPECT_FALSE(fs::exists(half));
  EXPECT_TRUE(fs::exists(untouched));
  EXPECT_TRUE(texts("SELECT id FROM actions").empty());
  // The fixture's session ends up with no action, so settling removes it as well.
  EXPECT_TRUE(texts("SELECT id FROM sessions").empty());
  EXPECT_TRUE(texts("SELECT id FROM file_intents").empty());
}

// The undo has already moved the file back, but its action does not show that yet. Settling must
// set reverted_at on the existing row and clear the intent.
TEST_F(InterruptedOperations, AnUndoWhoseItemIsBackIsStamped) {
  const fs::path src = path("Downloads/d.pdf");
  const fs::path dst = fixture.home().write("Documents/d.pdf", "d");
  // The file is written straight to its destination; this row alone states that it once came from
  // Downloads.
  NewAction moved{session, std::nullopt, ActionKind::move, src.string(), dst.string(), "Invoice", 1, {}, std::nullopt};
  const int64_t action = record_action(db(), moved, clock).value();
  FileIntent undo;
  undo.undoing = UndoOf{action};
  // An undo runs the other way: the item is the action's destination and the folder is the parent
  // of its source.
  undo.item = dst.string();
  undo.folder = src.parent_path().string();
  ASSERT_TRUE(identify_item(undo));
  ASSERT_TRUE(record_file_intent(db(), undo).ok());
  fs::create_directories(src.parent_path());
  fs::rename(dst, src);

  ASSERT_TRUE(settle().ok());
  EXPECT_EQ(texts("SELECT reverted_at FROM actions"), std::vector<std::string>{"1800000000"});
  EXPECT_TRUE(texts("SELECT id FROM file_intents").empty());
}

// An intent a newer version wrote, of a kind this one does not know, is left for that version: its
// item untouched and its row kept, while the intents beside it are settled.
TEST_F(InterruptedOperations, AnIntentOfAnUnknownKindIsLeftForTheVersionThatWroteIt) {
  const fs::path unknown = fixture.home().write("Pictures/.quorvel-3.part", "a newer version's file");
  const FileIntent newer = journal(ActionKind::image_output, unknown, path("Pictures"));
  // The kind is changed directly in the table because journal can only write kinds that ActionKind
  // has.
  ASSERT_TRUE(db().execute("UPDATE file_intents SET kind = 'copy' WHERE id = ?1", newer.id));
  const fs::path original = fixture.home().write("Pictures/e.jpg", "e");
  journal(ActionKind::archive, original, path("Archive/2027-01"));
  fs::create_directories(path("Archive/2027-01"));
  fs::rename(original, path("Archive/2027-01/e.jpg"));

  ASSERT_TRUE(settle().ok());
  EXPECT_TRUE(fs::exists(unknown));
  EXPECT_EQ(texts("SELECT kind FROM file_intents"), std::vector<std::string>{"copy"});
  // The single action row shows that the unknown intent neither stopped the settling of its
  // neighbour nor got a record of its own.
  EXPECT_EQ(texts("SELECT kind || ' ' || dst FROM actions"),
            std::vector<std::string>{"archive " + path("Archive/2027-01/e.jpg").string()});
}

// A database of an earlier version journalled a proposal's move in a table of its own; opened by
// this version, its pending rows are settled as they were before.
TEST_F(InterruptedOperations, AMoveJournalledByAnEarlierVersionIsSettledAfterTheUpgrade) {
  const std::string organised = create_session(db(), SessionKind::automatic, "Organized automatically", clock).value();
  // Writes a pending proposal with its file, then a row in the old table. The table must exist
  // before the first call, and the values must follow its column order.
  auto old_intent = [&](const std::string& name) {
    Proposal p;
    p.id = new_uuid_v4();
    p.src = fixture.home().write("Downloads/" + name, name).string();
    p.name = name;
    p.dest_dir = path("Documents/Receipts").string();
    p.category = "Receipt";
    p.file_kind = FileKind::Document;
    p.pref_key = "receipt|";
    EXPECT_TRUE(insert_proposal(db(), p).ok());
    // Device and inode are read before any rename. They stay the same when a file is renamed
    // within one file system, which is how the moved file can be recognised under another name.
    struct stat info {};
    EXPECT_EQ(::lstat(p.src.c_str(), &info), 0);
    EXPECT_TRUE(db().execute("INSERT INTO move_intents VALUES (?1, ?2, 'auto', ?3, ?4, ?5, ?6)", p.id, organised, p.src,
                             p.dest_dir, static_cast<int64_t>(info.st_dev), static_cast<int64_t>(info.st_ino)));
    return p;
  };
  // Without this marker the next opening treats the database as not yet merged and takes over the
  // old table.
  ASSERT_TRUE(delete_settings_value(db(), "one intent journal").ok());  // as before the upgrade
  ASSERT_TRUE(db().exec("CREATE TABLE move_intents (proposal_id TEXT PRIMARY KEY, session_id TEXT NOT NULL, "
                        "session_kind TEXT NOT NULL, src TEXT NOT NULL, dest_dir TEXT NOT NULL, "
                        "device INTEGER NOT NULL, inode INTEGER NOT NULL)")
                  .ok());
  const Proposal moved = old_intent("moved.txt");
  const Proposal stayed = old_intent("stayed.txt");
  fs::create_directories(path("Documents/Receipts"));
  // Only one of the two files is moved, and under a changed name, so the test covers both a
  // finished move and one that never started.
  fs::rename(moved.src, path("Documents/Receipts/moved 2.txt"));

  fixture.reopen();
  EXPECT_TRUE(texts("SELECT name FROM sqlite_master WHERE name = 'move_intents'").empty());
  // Both old rows must arrive in the new journal, whether or not their file has moved; telling
  // them apart is left to settling.
  EXPECT_EQ(list_file_intents(db())->size(), 2u);
  ASSERT_TRUE(settle().ok());
  EXPECT_EQ(texts("SELECT proposal_id || ' ' || dst FROM actions"),
            std::vector<std::string>{moved.id + " " + path("Documents/Receipts/moved 2.txt").string()});
  // The finished move closes its proposal, while the file that stayed keeps a pending one that can
  // still be approved.
  EXPECT_EQ(get_proposal(db(), moved.id)->value().status, ProposalStatus::done);
  EXPECT_EQ(get_proposal(db(), stayed.id)->value().status, ProposalStatus::pending);
  EXPECT_TRUE(texts("SELECT id FROM file_intents").empty());

  fixture.reopen();  // the merge runs once
  EXPECT_TRUE(texts("SELECT name FROM sqlite_master WHERE name = 'move_intents'").empty());
}

}  // namespace
}  // namespace quorvel
