/*
 * Builds small folder trees in a temporary home and checks which paths the walk opens and which it
 * leaves whole. Most walks go through the fixture's walk(), which lists Downloads and builds a
 * protection matcher before calling walk_items, so a test can change settings between walks. The
 * later tests check the protection reasons the walk relies on and the loading of stored choices.
 * Results are compared as full paths under the temporary home.
 */
#include "engine/walk/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/test_database.h"

namespace quorvel {
namespace {

class FolderWalkTest : public ::testing::Test {
 protected:
  std::filesystem::path downloads() const { return home.path("Downloads"); }
  WalkResult walk(const std::map<std::string, std::string>& choices = {}) {
    // Built anew on each call, so the matcher agrees with whatever the test has just changed in
    // settings.
    const auto matcher = build_protection_matcher(settings, home.home());
    return walk_items(collect_folder_files({downloads()}), choices, settings, home.home(), matcher);
  }
  bool is_item(const WalkResult& result, const std::string& relative) {
    return std::find(result.items.begin(), result.items.end(), home.path(relative)) != result.items.end();
  }
  // Declared before settings, whose initialiser uses it; members are initialised in declaration
  // order.
  testing::TempHome home;
  Settings settings = default_settings(home.home());
};

// One folder is opened, and the others each have a reason to stay whole: package.json marks Stuff
// as a project, index.html makes Export a website, New Folder holds only a hidden file, Holiday is
// not a generic name and .cache is hidden.
TEST_F(FolderWalkTest, OpensMessyFoldersAndKeepsTheRestWhole) {
  home.write("Downloads/Screenshots 2023/a.png", "x");
  home.write("Downloads/Screenshots 2023/b.png", "x");
  home.write("Downloads/Stuff/package.json", "{}");
  home.write("Downloads/Export/index.html", "<html>");
  home.write("Downloads/New Folder/.DS_Store", "x");
  home.write("Downloads/Holiday/x.jpg", "x");
  home.write("Downloads/report.pdf", "x");
  std::filesystem::create_directories(home.path("Downloads/.cache/x"));
  // The link points at the folder that does get opened. Following it would list the screenshots a
  // second time under Images.
  std::filesystem::create_directory_symlink(home.path("Downloads/Screenshots 2023"), home.path("Downloads/Images"));

  const auto result = walk();
  EXPECT_EQ(result.expanded_folders, std::vector<std::filesystem::path>{home.path("Downloads/Screenshots 2023")});
  for (const char* item : {"Downloads/Screenshots 2023/a.png", "Downloads/Screenshots 2023/b.png", "Downloads/Stuff",
                           "Downloads/Export", "Downloads/New Folder", "Downloads/Holiday", "Downloads/report.pdf",
                           "Downloads/.cache", "Downloads/Images"}) {
    EXPECT_TRUE(is_item(result, item)) << item;
  }
  // Two screenshots and seven entries left whole; the opened folder is not an item itself.
  EXPECT_EQ(result.items.size(), 9u);
  EXPECT_EQ(result.opened_from.at(home.path("Downloads/Screenshots 2023/a.png")), "Screenshots 2023");
}

TEST_F(FolderWalkTest, ChoicesDepthAndSettings) {
  home.write("Downloads/Holiday/x.jpg", "x");
  home.write("Downloads/misc/misc/misc/deep/y.jpg", "y");
  // Holiday stays whole by default, so finding its photo as an item shows that the choice opened
  // it.
  auto result = walk({{home.path("Downloads/Holiday").string(), "sort"}});
  EXPECT_TRUE(is_item(result, "Downloads/Holiday/x.jpg"));
  // Opened at depths 0, 1 and 2; the folder found at depth 3 stays whole.
  EXPECT_TRUE(is_item(result, "Downloads/misc/misc/misc/deep"));

  // With the setting off, the user's "sort" still opens Holiday, while misc, opened a moment ago
  // for its name, now stays whole.
  settings.sortMessyFolders = false;
  result = walk({{home.path("Downloads/Holiday").string(), "sort"}});
  EXPECT_TRUE(is_item(result, "Downloads/Holiday/x.jpg"));
  EXPECT_TRUE(is_item(result, "Downloads/misc"));

  settings.sortMessyFolders = true;
  // "keep" wins over a generic name even with the setting on.
  result = walk({{home.path("Downloads/misc").string(), "keep"}});
  EXPECT_TRUE(is_item(result, "Downloads/misc"));
}

TEST_F(FolderWalkTest, StandardHomeFoldersAreTheUsersStructure) {
  home.write("Documents/Stuff/a.txt", "x");
  home.write("Desktop/Stuff/a.txt", "x");
  const auto matcher = build_protection_matcher(settings, home.home());
  // The folders are handed over as starting entries, so both have depth 0 and the same name; only
  // their parents can make the results differ.
  const auto result = walk_items({home.path("Documents/Stuff"), home.path("Desktop/Stuff")}, {}, settings,
                                 home.home(), matcher);
  EXPECT_TRUE(is_item(result, "Documents/Stuff"));
  EXPECT_TRUE(is_item(result, "Desktop/Stuff/a.txt"));
}

TEST(Protection, ReasonsInOrder) {
  testing::TempHome home;
  Settings settings = default_settings(home.home());
  settings.protectedPaths = {"~/Documents/Taxes"};
  // Leading dots and upper case are there to be normalised: "..TMP" has to become "tmp".
  settings.excludedExts = {"..TMP", "log"};
  const auto matcher = build_protection_matcher(settings, home.home());
  EXPECT_EQ(matcher.excluded_extensions, (std::vector<std::string>{"tmp", "log"}));
  // Only the file type bits are given. The mode is passed in, so the test creates none of these
  // paths.
  const mode_t folder = S_IFDIR;
  struct Case {
    std::string path;
    mode_t mode;
    std::string reason;
  };
  // Documents is refused because it contains the protected Taxes folder, and Taxes/2024 because it
  // lies inside it. TaxesOld merely begins with the same letters, so the comparison must go by
  // whole path parts.
  const std::vector<Case> cases = {
      {"Downloads/link", S_IFLNK, "Shortcut / symbolic link"},
      {"Downloads/.cache", folder, "Hidden or system folder"},
      {"Downloads/Tool.app", folder, "App or package — never moved"},
      {"Downloads/THUMBS.DB", S_IFREG, "Matches a never-touch pattern"},
      {"Downloads/x.webloc", S_IFREG, "Matches a never-touch pattern"},
      {"Documents/Taxes/2024", folder, "Protected folder (or contains one)"},
      {"Documents", folder, "Protected folder (or contains one)"},
      {"Documents/TaxesOld", folder, ""},
      {"Downloads/report.pdf", S_IFREG, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folder_protection_reason(matcher, home.path(c.path), c.mode).value_or(""), c.reason) << c.path;
  }
  // The home folder itself and Library answer false, while Desktop answers true, which is what
  // lets messy folders on the Desktop be opened.
  EXPECT_FALSE(is_not_standard_home_folder(home.home(), home.home()));
  EXPECT_FALSE(is_not_standard_home_folder(home.path("Library"), home.home()));
  EXPECT_TRUE(is_not_standard_home_folder(home.path("Desktop"), home.home()));
}

TEST(FolderChoices, LoadedFromTheTable) {
  testing::TestDatabase fixture;
  // No column names are given, so the values must follow the table's order: path, choice,
  // created_at.
  ASSERT_TRUE(fixture.db().exec("INSERT INTO folder_choices VALUES ('/a', 'sort', 1), ('/b', 'keep', 2)"));
  auto choices = load_folder_choices(fixture.db());
  ASSERT_TRUE(choices.ok());
  EXPECT_EQ(*choices, (std::map<std::string, std::string>{{"/a", "sort"}, {"/b", "keep"}}));
}

}  // namespace
}  // namespace quorvel
