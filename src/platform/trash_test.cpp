/*
 * Checks FreedesktopTrash, and briefly FakeTrash, on real files under a TempHome that each test
 * makes for itself. Some tests lay out the files and info folders by hand and read them back
 * through locate; others let move_to_trash build them, with a fake clock where the date matters.
 * The tests look at the disk as well as at the answers, because a record left behind would not
 * show in a return value.
 */
#include "platform/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fake_clock.h"
#include "support/fake_trash.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;
using testing::TempHome;

// Puts an item named `name` into the trash folder `trash` with a record whose Path is `recorded`.
fs::path trash_item(const TempHome& home, const std::string& trash, const std::string& name,
                    const std::string& recorded) {
  const fs::path place = home.write(trash + "/files/" + name, "bytes");
  // The lines end in CRLF, unlike the records move_to_trash writes, so each lookup also needs the
  // carriage return kept out of the path.
  home.write(trash + "/info/" + name + ".trashinfo",
             "[Trash Info]\r\nPath=" + recorded + "\r\nDeletionDate=2024-03-01T10:00:00\r\n");
  return place;
}

TEST(FreedesktopTrash, FindsAnItemByItsRecordedOrigin) {
  TempHome home;
  struct Case {
    std::string trash;     // relative to home
    std::string recorded;  // the record's Path
    std::string original;  // relative to home
  };
  // In order: an absolute path with a bare space and a "%" that no hex digits follow, which must
  // stay as it is; escaped UTF-8, where %C3%A9 is one é; a path relative to "volume", the folder
  // that holds ".Trash-1000"; and one relative to "usb", two levels above ".Trash/1000", whose
  // ".." must be normalised away before comparing.
  const std::vector<Case> cases = {
      {".local/share/Trash", home.path("My Docs/100%.pdf").string(), "My Docs/100%.pdf"},
      {".local/share/Trash", home.path("").string() + "My%20Docs/r%C3%A9sum%C3%A9.pdf", "My Docs/résumé.pdf"},
      {"volume/.Trash-1000", "Projects/a%2Btb.txt", "volume/Projects/a+tb.txt"},
      {"usb/.Trash/1000", "Photos/../Photos/p.jpg", "usb/Photos/p.jpg"},
  };
  const FreedesktopTrash trash;
  int n = 0;
  for (const auto& c : cases) {
    // The first two cases share a trash folder, so the counter keeps their records apart.
    const fs::path place = trash_item(home, c.trash, "item" + std::to_string(++n), c.recorded);
    auto found = trash.locate(place, home.path(c.original));
    ASSERT_TRUE(found.has_value()) << c.recorded;
    EXPECT_EQ(found->record, place.parent_path().parent_path() / "info" / (place.filename().string() + ".trashinfo"));
    // The same place with another origin must give none, which shows that the record is really
    // compared.
    EXPECT_FALSE(trash.locate(place, home.path("elsewhere/x.pdf")).has_value()) << c.recorded;
  }
}

TEST(FreedesktopTrash, ForgettingRemovesOnlyTheRecord) {
  TempHome home;
  const FreedesktopTrash trash;
  // The item stays in the trash here, so that a forget that touched more than the record would be
  // noticed.
  const fs::path place = trash_item(home, ".local/share/Trash", "a.txt", home.path("a.txt").string());
  auto found = trash.locate(place, home.path("a.txt"));
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(trash.forget(*found));
  EXPECT_FALSE(fs::exists(*found->record));
  EXPECT_TRUE(fs::exists(place));
}

TEST(FreedesktopTrash, TakesItemsWithoutARecordAsTheyAre) {
  TempHome home;
  const FreedesktopTrash trash;
  const fs::path unrecorded = home.write(".local/share/Trash/files/b.txt", "x");
  const fs::path outside = home.write("elsewhere/c.txt", "x");
  // This Path stands under another section than [Trash Info], so the record exists but names no
  // origin.
  home.write(".local/share/Trash/info/d.txt.trashinfo", "[Other]\nPath=/somewhere/else\n");
  const fs::path no_path = home.write(".local/share/Trash/files/d.txt", "x");
  for (const fs::path& place : {unrecorded, outside, no_path}) {
    auto found = trash.locate(place, home.path("b.txt"));
    ASSERT_TRUE(found.has_value()) << place;
    // Only d.txt has a record beside it; it is still handed back, so that forget can remove it.
    EXPECT_EQ(found->record.has_value(), place == no_path) << place;
  }
}

TEST(FreedesktopTrash, MovesItemsInWithAFlushedRecordUnderAFreeName) {
  TempHome home;
  // DeletionDate is written in local time, so the zone is pinned: 1,700,000,000 is
  // 2023-11-14T22:13:20 in UTC.
  setenv("TZ", "UTC", 1);
  tzset();
  const testing::FakeClock clock(1'700'000'000);
  const fs::path home_trash = home.path(".local/share/Trash");
  const FreedesktopTrash trash(home_trash, clock);
  const fs::path first = home.write("My Docs/r\xc3\xa9sum\xc3\xa9 100%.pdf", "one");
  // The same file name from another folder forces a clash in the trash.
  const fs::path second = home.write("Other/r\xc3\xa9sum\xc3\xa9 100%.pdf", "two");
  fs::create_directories(home.path("Folder/inner"));

  auto placed = trash.move_to_trash(first);
  ASSERT_TRUE(placed.ok()) << placed.error().message;
  EXPECT_EQ(*placed, home_trash / "files" / first.filename());
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(read_text_file(home_trash / "info" / (first.filename().string() + ".trashinfo")),
            "[Trash Info]\nPath=" + home.home().string() + "/My%20Docs/r%C3%A9sum%C3%A9%20100%25.pdf\n"
            "DeletionDate=2023-11-14T22:13:20\n");
  // Locating the moved item decodes what the move encoded, so the two must agree on the escaping.
  EXPECT_TRUE(trash.locate(*placed, first).has_value());

  auto again = trash.move_to_trash(second);
  ASSERT_TRUE(again.ok());
  // The first name's record already exists, so creating it exclusively fails and the second
  // candidate is tried, with the number before the extension.
  EXPECT_EQ(again->filename(), "r\xc3\xa9sum\xc3\xa9 100% (2).pdf");
  EXPECT_EQ(read_text_file(*again), "two");
  auto folder = trash.move_to_trash(home.path("Folder"));
  ASSERT_TRUE(folder.ok());
  EXPECT_TRUE(fs::is_directory(*folder / "inner"));
}

TEST(FreedesktopTrash, AFailedMoveLeavesTheItemAndNoRecord) {
  TempHome home;
  const testing::FakeClock clock;
  const fs::path home_trash = home.path(".local/share/Trash");
  // Making "files" fails with EEXIST, which the preparation accepts, so the record is written and
  // only the rename into "files" fails. That reaches the step that drops the record again.
  home.write(".local/share/Trash/files", "a file where the folder should be");
  const fs::path item = home.write("cache.bin", "x");
  auto placed = FreedesktopTrash(home_trash, clock).move_to_trash(item);
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().message, "Not a directory");
  EXPECT_TRUE(fs::exists(item));
  EXPECT_TRUE(fs::is_empty(home_trash / "info"));
  EXPECT_FALSE(FreedesktopTrash().move_to_trash(item).ok());  // no home trash known: nothing moves
  EXPECT_TRUE(fs::exists(item));
}

TEST(FakeTrash, MovesIntoItsFolderAndRemembersTheOrigin) {
  TempHome home;
  const testing::FakeTrash trash(home.path("fake-trash"));
  const fs::path item = home.write("a.txt", "x");
  auto placed = trash.move_to_trash(item);
  ASSERT_TRUE(placed.ok());
  EXPECT_TRUE(trash.has_record(*placed));
  EXPECT_TRUE(trash.locate(*placed, item).has_value());
  // A FakeTrash built without a folder refuses to move anything.
  EXPECT_FALSE(testing::FakeTrash().move_to_trash(home.write("b.txt", "y")).ok());
}

// What a move cut short leaves: an item moved in (found by its inode, its record kept) and a
// record written for a move that never happened (dropped; the item stays where it was).
TEST(FreedesktopTrash, SettlesMovesThatWereCutShort) {
  TempHome home;
  const testing::FakeClock clock(1'800'000'000);
  const FreedesktopTrash trash(home.path(".local/share/Trash"), clock);
  const fs::path moved = home.write("Media/moved.bin", "moved");
  const fs::path stayed = home.write("Media/stayed.bin", "stayed");
  struct stat moved_info {}, stayed_info {};
  // Device and inode are read before the move, while the original path still exists; a rename
  // within one volume keeps both.
  ASSERT_EQ(::lstat(moved.c_str(), &moved_info), 0);
  ASSERT_EQ(::lstat(stayed.c_str(), &stayed_info), 0);
  auto place = trash.move_to_trash(moved);
  ASSERT_TRUE(place.ok()) << place.error().message;
  home.write(".local/share/Trash/info/stayed.bin.trashinfo", "[Trash Info]\nPath=" + stayed.string() + "\n");
  // An empty record names no path, so it is matched by its file name, which starts with the stem
  // "stayed".
  home.write(".local/share/Trash/info/stayed (2).bin.trashinfo", "");  // killed before a byte was written

  EXPECT_EQ(trash.find_interrupted(moved, int64_t(moved_info.st_dev), int64_t(moved_info.st_ino)), *place);
  EXPECT_TRUE(fs::exists(home.path(".local/share/Trash/info/moved.bin.trashinfo")));
  // One call drops both leftover records, since neither has an item beside it in "files".
  EXPECT_EQ(trash.find_interrupted(stayed, int64_t(stayed_info.st_dev), int64_t(stayed_info.st_ino)), std::nullopt);
  EXPECT_FALSE(fs::exists(home.path(".local/share/Trash/info/stayed.bin.trashinfo")));
  EXPECT_FALSE(fs::exists(home.path(".local/share/Trash/info/stayed (2).bin.trashinfo")));
  EXPECT_EQ(read_text_file(stayed), "stayed");
}

}  // namespace
}  // namespace quorvel
