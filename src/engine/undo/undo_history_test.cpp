/*
 * Each test applies moves to real files under a temporary home through AppliedMoves, which also
 * records them in a database, then undoes them and compares the disk with the tables. Undo gets
 * its Trash, clock and allowed places from the braces passed as its last argument, so a test can
 * swap a fake Trash for the freedesktop one or add drives. A failed undo has to leave its action
 * open and the files where they were, so the failure tests check for what did not happen as well
 * as for the reason given.
 */
#include "engine/undo/undo_history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/learning/learning_queries.h"
#include "engine/undo/applied_moves_fixture.h"
#include "support/fake_trash.h"
#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::AppliedMoves;
using testing::read_text_file;

// Reports a database error or a failed undo as a test failure and answers an empty path, so the
// test goes on to its other checks instead of reading the wrong half of the variant.
std::string restored_path(const Result<ActionUndo>& undone) {
  EXPECT_TRUE(undone.ok()) << undone.error().message;
  if (!undone.ok()) return "";
  const auto* path = std::get_if<std::string>(&*undone);
  EXPECT_TRUE(path) << std::get<NameReason>(*undone).reason;
  return path ? *path : "";
}

// The mirror of restored_path: an item that did come back answers "(restored)", a name no test
// expects, so the comparison at the call fails with a readable value.
NameReason failure_of(const Result<ActionUndo>& undone) {
  EXPECT_TRUE(undone.ok()) << undone.error().message;
  if (!undone.ok() || !std::holds_alternative<NameReason>(*undone)) return {"(restored)", ""};
  return std::get<NameReason>(*undone);
}

TEST(UndoHistory, OneActionComesBackAndLearningHearsOfIt) {
  AppliedMoves m;
  const testing::FakeTrash trash;
  const std::string session = m.session();
  const int64_t id = m.move(session, "Downloads/inv.pdf", "Docs/2024");
  const std::string moved_to = m.path("Docs/2024/inv.pdf").string();
  // Leaves the destination folder non-empty, so its removal further down shows that undo looks
  // past such junk when it clears the folders the move created.
  m.write("Docs/2024/.DS_Store", "junk");
  // A deadline refers to its file by path, so this row has to follow the file back or it would
  // point at nothing.
  ASSERT_TRUE(m.db().execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', "
                             "'2024-05-01', 'Invoice', 1)",
                             moved_to)
                  .ok());
  // Puts the undo 60 seconds after the move: the clock starts at 1,700,000,000, so a stamp of
  // 1,700,000,060 can only come from the undo.
  m.clock.advance(60);

  const std::string src = m.path("Downloads/inv.pdf").string();
  EXPECT_EQ(restored_path(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()})), src);
  EXPECT_EQ(read_text_file(src), "bytes");
  EXPECT_FALSE(fs::exists(m.path("Docs")));  // both created folders held only junk
  EXPECT_EQ(m.count("SELECT reverted_at FROM actions"), 1'700'000'060);
  // In SQL, joining text with NULL gives NULL, so coalesce shows a missing error as "-" and keeps
  // the row readable.
  EXPECT_EQ(m.texts("SELECT status || '/' || coalesce(error, '-') FROM proposals"), std::vector<std::string>{"undone/-"});
  // The recorded dest is the folder the file had been moved to, not the file itself, and the time
  // is that of the undo.
  EXPECT_EQ(m.texts("SELECT proposal_id || ' ' || kind || ' ' || key || ' ' || dest || ' ' || at FROM feedback"),
            std::vector<std::string>{"p1 undo_one invoice|acme " + m.path("Docs/2024").string() + " 1700000060"});
  EXPECT_EQ(m.texts("SELECT path FROM deadlines"), std::vector<std::string>{src});

  // A second undo answers the source and changes nothing.
  m.clock.advance(60);
  // With the clock moved on again, a second stamping would show as 1,700,000,120 and a second
  // lesson as another feedback row.
  EXPECT_EQ(restored_path(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()})), src);
  EXPECT_EQ(m.count("SELECT reverted_at FROM actions"), 1'700'000'060);
  EXPECT_EQ(m.count("SELECT count(*) FROM feedback"), 1);
}

TEST(UndoHistory, AFilePutBackUnderAFreeNameTakesItsProposalAlong) {
  AppliedMoves m;
  const testing::FakeTrash trash;
  const int64_t id = m.move(m.session(), "Downloads/inv.pdf", "Docs");
  // Takes the old name, so undo has to pick a free one; the newcomer must not be overwritten.
  m.write("Downloads/inv.pdf", "a new file in its old place");
  const std::string put_back_at = restored_path(undo_history_action(m.db(), id, false, {trash, m.clock, m.places()}));
  EXPECT_NE(put_back_at, m.path("Downloads/inv.pdf").string());
  // The proposal's src has to change to the name really used, or a later plan would take the
  // newcomer for the file that was moved.
  EXPECT_EQ(m.texts("SELECT status || ' ' || src FROM proposals"), std::vector<std::string>{"undone " + put_back_at});
}

TEST(UndoHistory, FailuresNameTheFileAndLeaveTheActionActive) {
  AppliedMoves m;
  const testing::FakeTrash trash;
  const int64_t id = m.move(m.session(), "Downloads/inv.pdf", "Docs");
  fs::remove(m.path("Docs/inv.pdf"));  // the user deleted it since

  EXPECT_EQ(failure_of(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()})),
            (NameReason{"inv.pdf", "It was moved or deleted since — nothing to restore"}));
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 1);
  EXPECT_EQ(m.texts("SELECT status FROM proposals"), std::vector<std::string>{"done"});
  EXPECT_EQ(m.count("SELECT count(*) FROM feedback"), 0);
  // The fresh database holds a single action, so the next id is sure to be unknown.
  EXPECT_EQ(failure_of(undo_history_action(m.db(), id + 1, true, {trash, m.clock, m.places()})),
            (NameReason{"", "Unknown action"}));
}

// Four moves are undone from the newest: d comes back, c fails because its file is gone, b is
// passed over as already undone, and a still comes back after the failure. That makes 2 restored
// and 1 failed.
TEST(UndoHistory, SessionGoesBackNewestFirstPastFailuresAndSkipsUndoneActions) {
  AppliedMoves m;
  const testing::FakeTrash trash;
  const std::string session = m.session();
  const int64_t first = m.move(session, "Downloads/a.pdf", "Docs");
  const int64_t undone_before = m.move(session, "Downloads/b.pdf", "Docs");
  m.move(session, "Downloads/c.pdf", "Docs");
  m.move(session, "Downloads/d.pdf", "Docs");
  fs::remove(m.path("Docs/c.pdf"));
  // Stamps only the row; b.pdf itself stays in Docs. If undo did not skip stamped actions, it
  // would find the file, and b.pdf would turn up among the restored paths.
  ASSERT_TRUE(mark_action_reverted(m.db(), undone_before, m.clock).ok());
  m.move(m.session(), "Downloads/other.pdf", "Docs");  // another session stays as it is

  const std::string stamp = moves_stamp(m.db()).value();
  auto outcome = undo_history_session(m.db(), session, {trash, m.clock, m.places()});
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 2u);
  EXPECT_EQ(outcome->failed, (std::vector<NameReason>{{"c.pdf", "It was moved or deleted since — nothing to restore"}}));
  EXPECT_EQ(outcome->restored_paths,
            (std::vector<std::string>{m.path("Downloads/d.pdf").string(), m.path("Downloads/a.pdf").string()}));
  EXPECT_EQ(m.texts("SELECT kind FROM feedback"), (std::vector<std::string>{"undo", "undo"}));
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 2);  // c.pdf and other.pdf
  EXPECT_TRUE(fs::exists(m.path("Docs/other.pdf")));
  // The oldest action is stamped too, with the unchanged clock, so the failure of c.pdf did not
  // end the run before it.
  EXPECT_EQ(m.count(("SELECT reverted_at FROM actions WHERE id = " + std::to_string(first)).c_str()), 1'700'000'000);

  EXPECT_NE(moves_stamp(m.db()).value(), stamp);  // a cached walk of the known folders is not reused
}

// A move to the Trash of home/<name>, recorded with the given place in the Trash.
int64_t record_trash(AppliedMoves& m, const std::string& name, const std::string& place) {
  // No proposal is attached, and an empty place stands for an item whose spot in the Trash was not
  // learned.
  return m.record(NewAction{m.session(SessionKind::trash), std::nullopt, ActionKind::trash,
                            m.path(name).string(), place, "Cache", 3, {}, std::nullopt});
}

TEST(UndoHistory, TrashItemsComeBackOnlyFromTheirRecordedPlace) {
  AppliedMoves m;
  testing::FakeTrash trash;
  const std::string bin = m.path("Trash/files").string();
  m.write("Trash/files/emptied-later.pdf");
  // The file at this place belongs to another original path: the name in the Trash was used again
  // after the recorded item left. Restoring by place alone would bring back someone else's file.
  trash.add(bin + "/reused.pdf", m.path("someone-else.pdf"));
  m.write("Trash/files/reused.pdf");
  trash.add(bin + "/site", m.path("site"));
  m.write("Trash/files/site/index.html");
  // A folder already stands where "site" came from. It must neither be replaced nor merged with
  // the old one.
  m.write("site/new.html");
  // Written and then removed, so its recorded place is well formed but nothing lies there any
  // more.
  fs::remove(m.path("Trash/files/emptied-later.pdf"));

  struct Case {
    std::string name;
    std::string place;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"unknown.pdf", "", "Open the Trash and drag it back."},
      {"emptied-later.pdf", bin + "/emptied-later.pdf", "It's no longer in the Trash. It may have been emptied."},
      {"reused.pdf", bin + "/reused.pdf", "It's no longer in the Trash. It may have been emptied."},
      {"site", bin + "/site", "There's a new folder at that place now, so the old one stays in the Trash."},
  };
  for (const auto& c : cases) {
    const int64_t id = record_trash(m, c.name, c.place);
    EXPECT_EQ(failure_of(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()})), (NameReason{c.name, c.reason}))
        << c.name;
  }
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL"), 0);
  EXPECT_TRUE(fs::exists(m.path("Trash/files/reused.pdf")));
  // The refused folder keeps its Trash record, so it can still be put back by hand or by a later
  // undo.
  EXPECT_TRUE(trash.has_record(bin + "/site"));
}

TEST(UndoHistory, TrashItemComesBackFromTheFreedesktopTrash) {
  AppliedMoves m;
  const FreedesktopTrash trash;
  // The name in the Trash differs from the original one, report.2.pdf against report.pdf, and the
  // record's Path is percent-encoded: "My%20Files" has to match the action's "My Files". That
  // folder does not exist yet, so the restore must create it too.
  const fs::path place = m.write(".local/share/Trash/files/report.2.pdf", "report");
  const fs::path record =
      m.write(".local/share/Trash/info/report.2.pdf.trashinfo",
              "[Trash Info]\nPath=" + m.path("My%20Files/report.pdf").string() + "\nDeletionDate=2023-11-14T10:00:00\n");
  const std::string session = m.session(SessionKind::trash);
  m.record(NewAction{session, std::nullopt, ActionKind::trash, m.path("My Files/report.pdf").string(),
                     place.string(), "Document", 6, {}, std::nullopt});

  auto outcome = undo_history_session(m.db(), session, {trash, m.clock, m.places()});
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  EXPECT_EQ(outcome->restored, 1u);
  EXPECT_TRUE(outcome->restored_paths.empty());  // nothing to plan again
  EXPECT_EQ(read_text_file(m.path("My Files/report.pdf")), "report");
  // The info record has to go along with the item, or the Trash would go on listing something it
  // no longer holds.
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL"), 1);
  EXPECT_EQ(m.count("SELECT count(*) FROM feedback"), 0);
}

TEST(UndoHistory, ImageOutputIsSetAsideInTheArchiveMonth) {
  // Fixes local time for the whole process, so a month name built from it does not depend on the
  // machine. The C library reads the changed variable at tzset.
  setenv("TZ", "UTC", 1);
  tzset();
  AppliedMoves m;
  const testing::FakeTrash trash;
  const std::string session = m.session(SessionKind::images);
  const fs::path output = m.write("Pictures/photo.webp", "webp");
  // For an image output the list that otherwise holds created folders carries the archive folder.
  // Undo sets the output aside there and does not move it to the src path, which belongs to the
  // original picture.
  const int64_t id = m.record(NewAction{session, std::nullopt, ActionKind::image_output, m.path("Pictures/photo.png").string(),
                                        output.string(), "Image", 4, {m.path("Archive")}, std::nullopt});
  const int64_t unarchived = m.record(NewAction{session, std::nullopt, ActionKind::image_output,
                                                m.path("Pictures/b.png").string(), m.path("Pictures/b.webp").string(),
                                                "Image", 4, {}, std::nullopt});

  EXPECT_EQ(restored_path(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()})),
            m.path("Archive/2023-11/photo.webp").string());  // 1,700,000,000 is 14 November 2023
  EXPECT_EQ(read_text_file(m.path("Archive/2023-11/photo.webp")), "webp");
  // The list is empty here, and b.webp was never written either; the missing archive is the reason
  // reported, not the missing file.
  EXPECT_EQ(failure_of(undo_history_action(m.db(), unarchived, true, {trash, m.clock, m.places()})),
            (NameReason{"b.webp", "No archive recorded for this file"}));
}

// Writes to a full path, inside the home or not, creating folders as needed. An existing file is
// emptied and rewritten in place, so it stays the same file with new content.
void put(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Undo moves the item its action left, between places the rule allows, or nothing: whatever now
// lies at either end, through links or on another drive at the same path.
TEST(UndoHistory, RefusesWhatIsNotTheMovedItemOrLeadsOutOfTheHome) {
  AppliedMoves m;
  const testing::FakeTrash trash;
  // A sibling of the home folder, so no undo may read from it or write to it.
  const fs::path outside = m.path("../outside");
  fs::create_directories(outside);
  put(outside / "inv.pdf", "not yours");

  struct Case {
    std::string label;
    std::function<void(const fs::path& moved, const fs::path& source)> change;
    std::string reason_start;
  };
  const std::string replaced = "What is at “inv.pdf” now isn't what Quorvel put there, so nothing was moved";
  const std::vector<Case> cases = {
      {"destination folder became a link out of the home",
       [&](const fs::path& moved, const fs::path&) {
         // Through the link, the recorded path now leads to the outside inv.pdf: a real file with
         // the right name. Undo must see that it is not the moved item and leave it there.
         fs::remove_all(moved.parent_path());
         fs::create_directory_symlink(outside, moved.parent_path());
       },
       replaced},
      {"source folder became a link out of the home",
       [&](const fs::path&, const fs::path& source) {
         // Here the moved item is untouched and it is the way back that leads out; following the
         // link would drop the file outside the home.
         fs::remove_all(source.parent_path());
         fs::create_directory_symlink(outside, source.parent_path());
       },
       "“"},
      {"another file of the same name put in its place",
       [&](const fs::path& moved, const fs::path&) {
         fs::remove(moved);
         // Same name, size and text as the moved file, so comparing contents would not tell them
         // apart; only the identity of the file does.
         put(moved, "bytes");
       },
       replaced},
      {"a link to an outside file put in its place",
       [&](const fs::path& moved, const fs::path&) {
         fs::remove(moved);
         fs::create_symlink(outside / "inv.pdf", moved);
       },
       replaced},
      {"the file changed since", [&](const fs::path& moved, const fs::path&) { put(moved, "edited"); },
       replaced},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder for each case, Case1, Case2 and so on, keeps the links and leftovers of one case
    // away from the next.
    const std::string folder = "Case" + std::to_string(++n);
    const int64_t id = m.move(m.session(), folder + "/Downloads/inv.pdf", folder + "/Docs/Finance");
    const fs::path moved = m.path(folder + "/Docs/Finance/inv.pdf");
    const fs::path source = m.path(folder + "/Downloads/inv.pdf");
    c.change(moved, source);
    const NameReason failed = failure_of(undo_history_action(m.db(), id, true, {trash, m.clock, m.places()}));
    EXPECT_TRUE(failed.reason.starts_with(c.reason_start)) << c.label << ": " << failed.reason;
    // symlink_status looks at the entry itself, so a dangling link would count as something put
    // there. The check is skipped when the source folder is a link, as the path then reaches the
    // outside inv.pdf, which does exist.
    if (!fs::is_symlink(source.parent_path())) EXPECT_FALSE(fs::exists(fs::symlink_status(source))) << c.label;
    EXPECT_EQ(read_text_file(outside / "inv.pdf"), "not yours") << c.label;
    // Counts entries because a file dropped here under a free name would leave inv.pdf intact and
    // still be wrong.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1) << c.label;
  }
  EXPECT_EQ(m.count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL"), 0);
  // A refused undo may not leave an open journal entry behind, which would look like an undo cut
  // short.
  EXPECT_EQ(m.count("SELECT count(*) FROM file_intents"), 0);
}

// A drive in a mount namespace of the test's own: its folder lies under `drives`, on another file
// system than the test's root, which stands for the system's disk.
struct DriveHome {
  AppliedMoves m;
  // Built from m, and drive from drives, so the three members have to stay in this order.
  fs::path drives = m.path("../drives");
  fs::path drive = drives / "usb";
  PlaceRoots places() const { return PlaceRoots{m.path(""), {}, {drives}, m.path("..")}; }
  // The folder must exist before a file system can be mounted on it, and it is what remains once
  // that is unmounted.
  DriveHome() { fs::create_directories(drive); }
};

TEST(UndoHistory, SourceOnAnUnpluggedDriveIsNotWrittenOntoTheSystemDisk) {
  DriveHome h;
  // Held by pointer so the drive can be unplugged halfway through the test. Where the mount can't
  // be made the test is skipped, since a plain folder would prove nothing.
  auto usb = std::make_unique<testing::PrivateTmpfs>(h.drive);
  if (!usb->mounted()) GTEST_SKIP() << usb->why();
  const testing::FakeTrash trash;
  put(h.drive / "Inbox/inv.pdf", "bytes");
  // Moves and records by hand, because the source lies on the drive and not in the home.
  auto moved = move_file_into_folder(h.drive / "Inbox/inv.pdf", h.m.path("Docs"), "inv.pdf");
  ASSERT_TRUE(moved.ok()) << moved.error().message;
  const int64_t id = h.m.record(NewAction{h.m.session(), std::nullopt, ActionKind::move, (h.drive / "Inbox/inv.pdf").string(),
                                          moved->final_path.string(), "Invoice", 5, moved->created_dirs, std::nullopt});
  usb.reset();  // unplugged: its folder is an empty folder of the system's disk

  const NameReason failed = failure_of(undo_history_action(h.m.db(), id, true, {trash, h.m.clock, h.places()}));
  EXPECT_TRUE(failed.reason.find("can't be used") != std::string::npos) << failed.reason;
  // With the drive gone, creating Inbox again would succeed on the system's disk, and the file
  // would vanish from view when the drive is plugged in again.
  EXPECT_FALSE(fs::exists(h.drive / "Inbox"));
  EXPECT_EQ(read_text_file(h.m.path("Docs/inv.pdf")), "bytes");
  EXPECT_EQ(h.m.count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL"), 0);
}

TEST(UndoHistory, AnotherDriveAtTheSameFolderKeepsItsFile) {
  DriveHome h;
  auto usb = std::make_unique<testing::PrivateTmpfs>(h.drive);
  if (!usb->mounted()) GTEST_SKIP() << usb->why();
  const testing::FakeTrash trash;
  const fs::path from = h.m.write("Downloads/inv.pdf");
  auto moved = move_file_into_folder(from, h.drive / "Docs", "inv.pdf");
  ASSERT_TRUE(moved.ok()) << moved.error().message;
  const int64_t id = h.m.record(NewAction{h.m.session(), std::nullopt, ActionKind::move, from.string(),
                                          moved->final_path.string(), "Invoice", 5, moved->created_dirs, std::nullopt});
  usb.reset();
  // Mounted only after the first drive is gone, on the same folder. Being declared after h, it is
  // unmounted before the home is cleaned up.
  const testing::PrivateTmpfs other(h.drive);
  ASSERT_TRUE(other.mounted()) << other.why();
  put(h.drive / "Docs/inv.pdf", "bytes");  // same name, same size, another file

  const NameReason failed = failure_of(undo_history_action(h.m.db(), id, true, {trash, h.m.clock, h.places()}));
  EXPECT_EQ(failed.reason, "What is at “inv.pdf” now isn't what Quorvel put there, so nothing was moved");
  EXPECT_FALSE(fs::exists(from));
  // Both ends stay as they were: the other drive keeps its file, and nothing appears at the old
  // source.
  EXPECT_TRUE(fs::exists(h.drive / "Docs/inv.pdf"));
  EXPECT_EQ(h.m.count("SELECT count(*) FROM actions WHERE reverted_at IS NOT NULL"), 0);
}

TEST(UndoHistory, ReleasesIgnoredAndUndoneProposals) {
  AppliedMoves m;
  ASSERT_TRUE(m.db().exec("INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, "
                          "confidence, status, size, created_at, pref_key) VALUES "
                          "('a', 'organize', '/a', 'a', '/d', 'c', 'pdf', '[]', 1, 'ignored', 1, 1, 'k'),"
                          "('b', 'organize', '/b', 'b', '/d', 'c', 'pdf', '[]', 1, 'undone', 1, 1, 'k'),"
                          "('c', 'organize', '/c', 'c', '/d', 'c', 'pdf', '[]', 1, 'pending', 1, 1, 'k')")
                  .ok());
  // Of the three rows only the ignored and the undone one change; the pending one is still open
  // and must stay so.
  auto released = release_ignored_and_undone_proposals(m.db());
  ASSERT_TRUE(released.ok());
  EXPECT_EQ(*released, 2);
  EXPECT_EQ(m.texts("SELECT status FROM proposals ORDER BY id"),
            (std::vector<std::string>{"released", "released", "pending"}));
}

}  // namespace
}  // namespace quorvel
