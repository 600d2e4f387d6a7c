#include "engine/known_folders/known_folder_index.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_home.h"

namespace quorvel {
namespace {

std::vector<std::string> relative_paths(const KnownFolderIndex& index, const std::filesystem::path& home) {
  std::vector<std::string> out;
  for (const auto& entry : index.folders) out.push_back(entry.path.lexically_relative(home).string());
  return out;
}

const FolderEntry* find(const KnownFolderIndex& index, const std::filesystem::path& path) {
  for (const auto& entry : index.folders) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

class KnownFolderIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_known_folder_index_cache(); }
  void dir(const std::string& relative) { std::filesystem::create_directories(home.path(relative)); }
  KnownFolderIndex load(std::vector<std::filesystem::path> left_out = {}) {
    return load_known_folder_index(home.home(), left_out, clock);
  }
  testing::TempHome home;
  FakeClock clock;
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
  std::filesystem::create_directory_symlink(home.path("real-target"), home.path("Music"));
  std::filesystem::create_directory_symlink(home.path("Elsewhere"), home.path("Documents/linked"));

  const auto index = load();
  auto paths = relative_paths(index, home.home());
  // Roots come in their fixed order; within a root the walk is depth first, siblings in listing order.
  EXPECT_EQ(paths.front(), "Documents");
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "Documents/Taxes")[1], "Documents/Taxes/2024");
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "Documents/a/b/c")[1], "Documents/a/b/c/d");
  EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
            (std::vector<std::string>{"Pictures", "Pictures/Trips", "Music", "Music/Sub"}));
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"Documents", "Documents/Taxes", "Documents/Taxes/2024", "Documents/a",
                                             "Documents/a/b", "Documents/a/b/c", "Documents/a/b/c/d",
                                             "Documents/a/b/c/d/e", "Music", "Music/Sub", "Pictures",
                                             "Pictures/Trips"}))
      << ::testing::PrintToString(paths);
  EXPECT_EQ(find(index, home.path("Documents/a/b/c/d/e"))->depth, 6u);
  EXPECT_EQ(find(index, home.path("Documents/Taxes"))->name, "taxes");
}

TEST_F(KnownFolderIndexTest, CachesForTwoMinutesPerHome) {
  dir("Documents/One");
  const uint64_t before = known_folder_walk_count();
  const auto first = load();
  dir("Documents/Two");
  clock.advance(119);
  EXPECT_EQ(load().folders, first.folders);
  EXPECT_EQ(known_folder_walk_count(), before + 1);
  clock.advance(1);
  EXPECT_EQ(load().folders.size(), first.folders.size() + 1);
  EXPECT_EQ(known_folder_walk_count(), before + 2);
  reset_known_folder_index_cache();
  load();
  EXPECT_EQ(known_folder_walk_count(), before + 3);
}

TEST_F(KnownFolderIndexTest, WorkFoldersAndProjects) {
  dir("Clients/Acme");
  dir("Clients/Archive");
  dir("Clients/2024");
  dir("Clients/Abc");
  dir("Clients/Webshop/src");
  home.write("Clients/Webshop/package.json", "{}");
  dir("Projects/Acme");
  dir("Projects/Northwind Traders");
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
  const auto index = load({home.path("Documents/Quorvel Archive")});
  EXPECT_EQ(relative_paths(index, home.home()), (std::vector<std::string>{"Documents", "Documents/Letters"}));
}

TEST(PathIsWithin, ComparesWholeComponents) {
  EXPECT_TRUE(path_is_within("/a/b/c", "/a/b"));
  EXPECT_TRUE(path_is_within("/a/b", "/a/b"));
  EXPECT_TRUE(path_is_within("/a/b/c", "/a/b/"));
  EXPECT_FALSE(path_is_within("/a/bc", "/a/b"));
  EXPECT_FALSE(path_is_within("/a", "/a/b"));
}

}  // namespace
}  // namespace quorvel
