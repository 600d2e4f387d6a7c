/*
 * Checks the folder walk, the cache and the choice of work folders against directories created in
 * a temporary home, and path containment on plain paths. The fixture creates folders and loads the
 * index, and two helpers turn the result into comparable paths or look up one entry. Cache timing
 * is driven by a fake clock, so no test waits.
 */
#include "engine/known_folders/known_folder_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

// Keeps the index order, so callers can check the walk order before sorting.
std::vector<std::string> relative_paths(const KnownFolderIndex& index, const std::filesystem::path& home) {
  std::vector<std::string> out;
  for (const auto& entry : index.folders) out.push_back(entry.path.lexically_relative(home).string());
  return out;
}

// The pointer is into `index`, so it is valid only while that lives; null means the path wasn't
// indexed.
const FolderEntry* find(const KnownFolderIndex& index, const std::filesystem::path& path) {
  for (const auto& entry : index.folders) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

class KnownFolderIndexTest : public ::testing::Test {
 protected:
  void dir(const std::string& relative) { std::filesystem::create_directories(home.path(relative)); }
  KnownFolderIndex load(std::vector<std::filesystem::path> left_out = {}) {
    return load_known_folder_index(home.home(), left_out);
  }
  testing::TempHome home;
};

TEST_F(KnownFolderIndexTest, WalksRootsDepthFirstSkippingWhatIsNeverEntered) {
  dir("Documents/Taxes/2024");
  dir("Documents/node_modules/x");
  dir("Documents/.hidden");
  dir("Documents/build");
  dir("Documents/Tool.app/Contents");
  dir("Documents/a/b/c/d/e/f");  // a is depth 2 … f is depth 7
  dir("Pictures/Trips");
  dir("Elsewhere/Inside");
  dir("real-target/Sub");
  // A link used as a root is followed, so Music/Sub is expected, while the link inside Documents
  // must not appear.
  std::filesystem::create_directory_symlink(home.path("real-target"), home.path("Music"));
  std::filesystem::create_directory_symlink(home.path("Elsewhere"), home.path("Documents/linked"));

  const auto index = load();
  auto paths = relative_paths(index, home.home());
  // Roots come in their fixed order; within a root the walk is depth first, siblings in listing order.
  EXPECT_EQ(paths.front(), "Documents");
  // Element [1] after the match is the next entry walked: the child has to follow its parent
  // directly, where a walk level by level would put other folders in between.
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "Documents/Taxes")[1], "Documents/Taxes/2024");
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "Documents/a/b/c")[1], "Documents/a/b/c/d");
  EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
            (std::vector<std::string>{"Pictures", "Pictures/Trips", "Music", "Music/Sub"}));
  // Sorting leaves a check on membership alone: `f` is missing because its parent `e`, at depth 6,
  // isn't entered.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"Documents", "Documents/Taxes", "Documents/Taxes/2024", "Documents/a",
                                             "Documents/a/b", "Documents/a/b/c", "Documents/a/b/c/d",
                                             "Documents/a/b/c/d/e", "Music", "Music/Sub", "Pictures",
                                             "Pictures/Trips"}))
      << ::testing::PrintToString(paths);
  EXPECT_EQ(find(index, home.path("Documents/a/b/c/d/e"))->depth, 6u);
  EXPECT_EQ(find(index, home.path("Documents/Taxes"))->name, "taxes");
}

TEST_F(KnownFolderIndexTest, CachesForTwoMinutesUntilMovesOrTheFoldersLeftOutChange) {
  dir("Documents/One");
  KnownFolderCache cache;
  testing::FakeClock clock;
  auto cached = [&](const std::string& stamp, std::vector<std::filesystem::path> left_out = {}) {
    return cache.load(home.home(), left_out, stamp, clock);
  };
  const auto first = cached("1:0");
  dir("Documents/Two");
  // 119 seconds is still inside the 120-second window, so the new folder stays unseen; one more
  // second ends it.
  clock.advance(119);
  EXPECT_EQ(cached("1:0").folders, first.folders);
  EXPECT_EQ(cache.walk_count(), 1u);
  clock.advance(1);
  EXPECT_EQ(cached("1:0").folders.size(), first.folders.size() + 1);
  EXPECT_EQ(cache.walk_count(), 2u);
  dir("Documents/Three");
  // No time has passed since the last walk, so only the changed stamp can cause this one.
  cached("2:0");  // a move was recorded since
  EXPECT_EQ(cache.walk_count(), 3u);
  cached("2:0", {home.path("Documents/Two")});
  EXPECT_EQ(cache.walk_count(), 4u);
  // Documents, One and Three: one more than the Documents and One of the first walk, as Two is
  // left out. The repeated key is served without another walk.
  EXPECT_EQ(cached("2:0", {home.path("Documents/Two")}).folders.size(), first.folders.size() + 1);
  EXPECT_EQ(cache.walk_count(), 4u);
}

TEST_F(KnownFolderIndexTest, WorkFoldersAndProjects) {
  dir("Clients/Acme");
  dir("Clients/Archive");
  dir("Clients/2024");
  // Periods, versions and sorts of document are the user's folders, not clients.
  dir("Clients/2025.Q1");
  dir("Projects/v1.2 drafts");
  dir("Clients/Payslips");
  dir("Projects/FY2026 reports");
  // Its words are only three bytes long, one short of the minimum.
  dir("Clients/Abc");
  dir("Clients/Webshop/src");
  // A marker in the folder itself rules Webshop out, although its own project tag stays false.
  home.write("Clients/Webshop/package.json", "{}");
  dir("Projects/Acme");
  dir("Projects/Northwind Traders");
  // The parent name Clients would qualify Deep, but Cargo.toml in Tool tags everything below it as
  // in a project.
  dir("Projects/Tool/Clients/Deep");
  home.write("Projects/Tool/Cargo.toml", "");

  const auto index = load();
  std::vector<std::string> names;
  for (const auto& work : index.work_folders) names.push_back(work.name + "=" + work.words);
  // Longest words first; the second Acme is dropped next to the first.
  EXPECT_EQ(names, (std::vector<std::string>{"Northwind Traders=northwind traders", "Acme=acme"}));
  EXPECT_EQ(index.work_folders.back().path, home.path("Projects/Acme"));  // Projects is walked before Clients
  EXPECT_TRUE(find(index, home.path("Projects/Tool/Clients/Deep"))->in_project);
  EXPECT_FALSE(find(index, home.path("Projects/Tool"))->in_project);
}

TEST_F(KnownFolderIndexTest, LeftOutFoldersAreMissing) {
  dir("Documents/Quorvel Archive/2024-01");
  dir("Documents/Letters");
  // The month folder below the archive is absent too, as the walk doesn't enter a folder left out.
  const auto index = load({home.path("Documents/Quorvel Archive")});
  EXPECT_EQ(relative_paths(index, home.home()), (std::vector<std::string>{"Documents", "Documents/Letters"}));
}

// The last two fail for different reasons: "bc" is another component than "b", and "/a" ends
// before the folder does.
TEST(PathIsWithin, ComparesWholeComponents) {
  EXPECT_TRUE(path_is_within("/a/b/c", "/a/b"));
  EXPECT_TRUE(path_is_within("/a/b", "/a/b"));
  EXPECT_TRUE(path_is_within("/a/b/c", "/a/b/"));
  EXPECT_FALSE(path_is_within("/a/bc", "/a/b"));
  EXPECT_FALSE(path_is_within("/a", "/a/b"));
}

}  // namespace
}  // namespace quorvel
