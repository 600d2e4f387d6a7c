/*
 * Exercises the folder helpers: choosing a free name and listing a level run against real files in
 * a temporary home, while the inside-a-folder test compares path text alone. In the first test the
 * entries build up from step to step, so the order of its writes and checks matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_home.h"
#include "util/paths/folder_entries.h"
#include "util/paths/home_folder_text.h"
#include "util/paths/next_free_path.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(NextFreePath, SkipsEveryTakenNameIncludingDanglingLinks) {
  testing::TempHome home;
  const fs::path x = home.path("x");
  home.write("x/a.pdf", "1");
  EXPECT_EQ(next_free_path(x / "free.pdf"), x / "free.pdf");
  home.write("x/a (2).pdf", "2");
  // Numbering starts at 2, and both "a.pdf" and "a (2).pdf" are taken by now.
  EXPECT_EQ(next_free_path(x / "a.pdf"), x / "a (3).pdf");
  home.write("x/archive.tar.gz", "3");
  // Only the last extension is split off, so the number goes after "archive.tar".
  EXPECT_EQ(next_free_path(x / "archive.tar.gz"), x / "archive.tar (2).gz");
  fs::create_directories(x / "Invoices");
  EXPECT_EQ(next_free_path(x / "Invoices"), x / "Invoices (2)");
  EXPECT_EQ(next_free_path(x / "Invoices/"), x / "Invoices (2)");
  home.write("x/.env", "4");
  // A leading dot starts no extension: the whole of ".env" is the stem.
  EXPECT_EQ(next_free_path(x / ".env"), x / ".env (2)");
  // A link to nothing is still an entry a move would replace.
  fs::create_symlink(x / "gone", x / "link.txt");
  EXPECT_EQ(next_free_path(x / "link.txt"), x / "link (2).txt");
}

TEST(ListFolderEntries, OneLevelOfEverythingOrNothing) {
  testing::TempHome home;
  home.write("f/a.txt", "a");
  home.write("f/.hidden", "h");
  home.write("f/sub/deep.txt", "d");
  // The target does not exist; the link must be listed all the same.
  fs::create_symlink(home.path("nowhere"), home.path("f/link"));
  auto entries = list_folder_entries(home.path("f"));
  // The file system lists entries in no fixed order, so they are sorted before comparing.
  std::sort(entries.begin(), entries.end());
  const fs::path f = home.path("f");
  EXPECT_EQ(entries, (std::vector<fs::path>{f / ".hidden", f / "a.txt", f / "link", f / "sub"}));
  EXPECT_TRUE(list_folder_entries(home.path("missing")).empty());
  // A file cannot be opened as a folder, which gives an empty list like a missing one.
  EXPECT_TRUE(list_folder_entries(home.path("f/a.txt")).empty());
}

// Whole components decide, whether the paths are plain (compared as text) or hold "." and "..".
TEST(IsInsideFolder, JudgesByWholeComponents) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  // "/home/user" begins with the text "/home/u", but the next character is "e" and not a
  // separator, so it lies outside. Paths with "." or "..", doubled separators or no leading slash
  // take the slower comparison by parts: "/home/u/../v" is "../v" from "/home/u" and so outside,
  // while in "/home/u/b/.." the last two parts cancel and "/home/u/a" is inside.
  const Case cases[] = {
      {"/home/u/Documents/a.pdf", "/home/u", true},
      {"/home/u", "/home/u", true},
      {"/home/u/", "/home/u", true},
      {"/home/u", "/home/u/", true},
      {"/home/user", "/home/u", false},
      {"/home/u2/a", "/home/u", false},
      {"/home", "/home/u", false},
      {"/", "/", true},
      {"/etc", "/", true},
      {"/", "/etc", false},
      {"/home/u/a/../b", "/home/u", true},
      {"/home/u/../v", "/home/u", false},
      {"/home/u/./a", "/home/u", true},
      {"/home/u", "/home/u/a/..", true},
      {"/home/u/a", "/home/u/b/..", true},
      {"/home//u/a", "/home/u", true},
      {"//home/u/a", "/home/u", true},
      {"home/u/a", "/home/u", false},
      {"/home/u/a", "home/u", false},
      {"home/u/a", "home/u", true},
      {"/home/u/.a", "/home/u/.", true},
      {"/home/u/a", "//home/u", true},
      {"/a/b//", "/a/b", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_inside_folder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
  }
}

}  // namespace
}  // namespace quorvel
