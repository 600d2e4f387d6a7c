/*
 * Runs restore_to_source on real files in a temporary home and checks both its answer and what is
 * left on disk. The cases cover the cleanup of created folders, a source name that is taken, whole
 * folders, and the two failures that come before the move.
 */
#include "engine/undo/restore_to_source.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;
using testing::TempHome;

TEST(RestoreToSource, RecreatesTheSourceFolderAndRemovesCreatedFoldersLeftWithJunk) {
  TempHome home;
  const fs::path moved = home.write("Docs/2024/a.pdf", "a");
  home.write("Docs/2024/.DS_Store", "junk");
  home.write("Docs/Thumbs.db", "junk");
  // The list is outermost first, so Docs/2024 has to go before Docs can. Each holds just one junk
  // file once a.pdf has left, which does not count as content.
  auto restored = restore_to_source(moved, home.path("Gone/Deeper/a.pdf"), {home.path("Docs"), home.path("Docs/2024")});
  ASSERT_TRUE(restored.ok()) << restored.error().message;
  EXPECT_EQ(*restored, home.path("Gone/Deeper/a.pdf"));
  EXPECT_EQ(read_text_file(*restored), "a");
  EXPECT_FALSE(fs::exists(home.path("Docs")));
}

TEST(RestoreToSource, KeepsCreatedFoldersThatStillHoldSomething) {
  TempHome home;
  const fs::path moved = home.write("Docs/2024/a.pdf", "a");
  home.write("Docs/2024/b.pdf", "other");
  // b.pdf keeps Docs/2024, and with it the parent Docs, although both are listed as created.
  auto restored = restore_to_source(moved, home.path("a.pdf"), {home.path("Docs"), home.path("Docs/2024")});
  ASSERT_TRUE(restored.ok()) << restored.error().message;
  EXPECT_TRUE(fs::exists(home.path("Docs/2024/b.pdf")));
}

TEST(RestoreToSource, NeverReplacesWhatIsAtTheSourceNow) {
  TempHome home;
  const fs::path moved = home.write("Docs/a.pdf", "moved");
  home.write("a.pdf", "new");
  auto restored = restore_to_source(moved, home.path("a.pdf"), {});
  ASSERT_TRUE(restored.ok()) << restored.error().message;
  // a.pdf is taken by the newer file, so the restored one gets the numbered name beside it and
  // both contents survive.
  EXPECT_EQ(*restored, home.path("a (2).pdf"));
  EXPECT_EQ(read_text_file(home.path("a.pdf")), "new");
  EXPECT_EQ(read_text_file(*restored), "moved");
}

TEST(RestoreToSource, MovesFoldersBackWhole) {
  TempHome home;
  home.write("Projects/site/index.html", "x");
  // Moving site out leaves Projects empty, so it is removed; the missing Desktop folder is created
  // on the way.
  auto restored = restore_to_source(home.path("Projects/site"), home.path("Desktop/site"), {home.path("Projects")});
  ASSERT_TRUE(restored.ok()) << restored.error().message;
  EXPECT_EQ(read_text_file(home.path("Desktop/site/index.html")), "x");
  EXPECT_FALSE(fs::exists(home.path("Projects")));
}

TEST(RestoreToSource, FailsWhenNothingIsLeftToRestore) {
  TempHome home;
  // Nothing was written at Docs/a.pdf, so the status check fails before any folder is made.
  auto gone = restore_to_source(home.path("Docs/a.pdf"), home.path("a.pdf"), {});
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().message, "It was moved or deleted since — nothing to restore");
  EXPECT_EQ(gone.error().kind, ErrorKind::gone);

  const fs::path moved = home.write("Docs/b.pdf", "b");
  home.write("blocker", "a file where a folder should be");
  // blocker is a regular file, so blocker/inner can't be created; the call fails before the move
  // and b.pdf stays where it was.
  auto blocked = restore_to_source(moved, home.path("blocker/inner/b.pdf"), {});
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().message.starts_with("Could not recreate " + home.path("blocker/inner").string() + ": "))
      << blocked.error().message;
  EXPECT_EQ(blocked.error().kind, ErrorKind::failed);  // the file is there; its old folder can't be
  EXPECT_TRUE(fs::exists(moved));
}

}  // namespace
}  // namespace quorvel
