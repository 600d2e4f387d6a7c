/*
 * Runs the folder helpers against real folders in a temporary home, covering creation, refusal and
 * removal. Each test checks the disk or the error text as well as the returned value.
 */
#include "engine/fsops/created_folders.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

TEST(CreateMissingFolders, ListsOnlyTheFoldersItCreatedOutermostFirst) {
  TempHome home;
  fs::create_directories(home.path("a"));
  auto created = create_missing_folders(home.path("a/b/c"));
  ASSERT_TRUE(created.ok()) << created.error().message;
  // "a" was there beforehand, so it must not be listed: a later removal works from this list and
  // would otherwise try a folder the call did not create.
  EXPECT_EQ(*created, (std::vector<fs::path>{home.path("a/b"), home.path("a/b/c")}));
  EXPECT_TRUE(fs::is_directory(home.path("a/b/c")));

  auto again = create_missing_folders(home.path("a/b/c"));
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->empty());
}

TEST(CreateMissingFolders, AFileInTheWayIsAnError) {
  TempHome home;
  home.write("a", "not a folder");
  auto created = create_missing_folders(home.path("a/b"));
  ASSERT_FALSE(created.ok());
  // rfind with position 0 tests for a prefix, leaving the system's own wording after the colon
  // free to vary.
  EXPECT_EQ(created.error().message.rfind("Could not create " + home.path("a/b").string() + ": ", 0), 0u)
      << created.error().message;
}

TEST(RemoveFolderIfEmpty, RemovesOnlyFoldersHoldingJunkFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, true},
      {"junk files", {".DS_Store", "Thumbs.db", "desktop.ini", "._.DS_Store"}, {}, true},
      {"junk-named folder", {"Thumbs.db"}, {".DS_Store"}, false},
      {"a real file", {".DS_Store", "notes.txt"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh home for each case keeps one case's files from deciding the next.
    TempHome home;
    const fs::path dir = home.path("Docs/Old");
    fs::create_directories(dir);
    for (const auto& name : c.files) home.write("Docs/Old/" + name, "x");
    for (const auto& name : c.folders) fs::create_directories(dir / name);
    EXPECT_EQ(remove_folder_if_empty(dir), c.removed);
    EXPECT_EQ(fs::exists(dir), !c.removed);
    if (!c.removed) {
      // A refused removal must leave the junk files too, which fails if they are deleted before
      // the whole folder has been checked.
      for (const auto& name : c.files) EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
  }
  TempHome home;
  EXPECT_FALSE(remove_folder_if_empty(home.path("missing")));
}

TEST(RemoveCreatedFolders, StopsAtTheFirstFolderThatIsNotEmpty) {
  TempHome home;
  auto created = create_missing_folders(home.path("a/b/c"));
  ASSERT_TRUE(created.ok());
  // Added after creation, this file keeps "a" while c and then b are removed.
  home.write("a/keep.txt", "x");
  remove_created_folders(*created);
  EXPECT_FALSE(fs::exists(home.path("a/b")));
  EXPECT_TRUE(fs::exists(home.path("a/keep.txt")));
}

}  // namespace
}  // namespace quorvel
