// The folder breakdown over a kept scan built by hand and files on disk: which folder is meant,
// the trail, the order and the limit of the rows, and what is folded into "other".
#include "space/folder_breakdown.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

// Children don't add to `bytes`, so a test can give a folder a total that disagrees with its rows.
FolderNode folder(std::string name, uint64_t bytes, std::optional<FolderNote> note = std::nullopt) {
  FolderNode node;
  node.name = std::move(name);
  node.bytes = bytes;
  node.items = bytes / 4096;
  node.note = note;
  return node;
}

class FolderBreakdownTest : public ::testing::Test {
 protected:
  // The guard ends with this method, so the lock is free again when folder_breakdown takes it. The
  // tree is invented, but its home is the real temporary folder, so files written there show up in
  // the listing.
  void keep(FolderNode tree) {
    auto guard = kept.lock();
    guard.scan = StoredScan{StorageReport{}, std::move(tree), home.home()};
  }
  Result<FolderBreakdown> breakdown(std::optional<std::string> path) { return folder_breakdown(kept, path); }
  std::string error_for(std::optional<std::string> path) {
    auto result = breakdown(std::move(path));
    return result ? "" : result.error().message;
  }

  TempHome home;
  KeptScan kept;
};

TEST_F(FolderBreakdownTest, WhichFolderIsMeant) {
  // Asked before keep() is called, so there is no scan yet and even the home folder is refused.
  EXPECT_EQ(error_for(std::nullopt), "Scan your disk first.");
  FolderNode root = folder("Home", 100 << 20);
  root.children.push_back(folder("Documents", 50 << 20));
  keep(root);
  struct Case {
    std::optional<std::string> path;
    const char* error;
  };
  // The first two lie outside home, as "~" is compared as an ordinary name and not expanded. The
  // last two lie inside it but have no node, and Inner fails although its parent has one.
  const Case cases[] = {
      {"/elsewhere", "That folder isn't part of the scan."},
      {"~/Documents", "That folder isn't part of the scan."},
      {home.path("Music").string(), "That folder isn't in the last scan. Scan again to look inside it."},
      {home.path("Documents/Inner").string(), "That folder isn't in the last scan. Scan again to look inside it."},
  };
  for (const auto& c : cases) EXPECT_EQ(error_for(c.path), c.error) << *c.path;

  const auto plain = breakdown(std::nullopt);
  // The trailing slash adds an empty last component, which relative_inside skips, so both calls
  // reach the root node.
  const auto slashed = breakdown(home.home().string() + "/");
  ASSERT_TRUE(plain.ok() && slashed.ok());
  EXPECT_EQ(plain->path, home.home().string());
  EXPECT_EQ(slashed->path, home.home().string() + "/");  // echoed as given
  EXPECT_EQ(folder_breakdown_json(*plain)["crumbs"], (nlohmann::ordered_json{{{"name", "Home"}, {"path", home.home().string()}}}));
  EXPECT_EQ(plain->entries.size(), slashed->entries.size());

  const auto documents = breakdown(home.path("Documents").string());
  ASSERT_TRUE(documents.ok());
  ASSERT_EQ(documents->crumbs.size(), 2u);
  EXPECT_EQ(documents->crumbs[1].name, "Documents");
  EXPECT_EQ(documents->crumbs[1].path, home.path("Documents").string());
}

TEST_F(FolderBreakdownTest, BiggestFirstAtMostSixtyRowsPlusNotedOnes) {
  FolderNode root = folder("Home", 0);
  FolderNode big = folder("Big", 0);
  // Numbering from 100 gives each name three digits, so files of equal size sort by number as well
  // as by name.
  for (int i = 0; i < 100; ++i) home.write("Big/file" + std::to_string(100 + i) + ".txt", "x");
  for (int i = 0; i < 3; ++i) big.children.push_back(folder("sub" + std::to_string(i), (10 + i) << 20));
  big.children.push_back(folder("Private", 0, FolderNote::Private));
  big.children.push_back(folder("Whole", 0, FolderNote::Whole));
  // The total matches the rows exactly, counting 4096 allocated bytes for each 1-byte file, so the
  // remainder checked below comes only from the rows cut off.
  big.bytes = (10 + 11 + 12) * (1u << 20) + 100 * 4096;
  big.other_count = 2;
  root.children.push_back(big);
  keep(root);
  // A link is neither a row nor part of the count of rows left out; otherwise other_count would be
  // one higher.
  fs::create_symlink(home.path("Big/file100.txt"), home.path("Big/link.txt"));

  const auto result = breakdown(home.path("Big").string());
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result->entries.size(), 61u);  // 3 folders, 57 files, and the private folder
  EXPECT_EQ(result->entries[0].name, "sub2");
  EXPECT_TRUE(result->entries[0].open);
  EXPECT_EQ(result->entries[3].kind, FileKind::Document);
  EXPECT_EQ(result->entries[3].bytes, 4096u);  // a 1-byte file shows its allocated size
  EXPECT_FALSE(result->entries[3].folder);
  EXPECT_EQ(result->entries[60].name, "Private");
  EXPECT_FALSE(result->entries[60].open);
  // Three folders and 57 files fill the 60 rows, which leaves 43 of the 100 files. Private and
  // Whole sort last at 0 bytes, and only Private is let past the limit.
  EXPECT_EQ(result->other_count, 43u + 1u + 2u);  // files and the whole folder left out, and the node's own
  EXPECT_EQ(result->other_bytes, 43u * 4096u);

  const auto json = folder_breakdown_json(*result);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"path", "bytes", "items", "crumbs", "entries", "otherBytes", "otherCount"}));
  EXPECT_EQ(json["entries"][60]["note"], "private");
  EXPECT_EQ(json["entries"][0]["note"], nullptr);
}

TEST_F(FolderBreakdownTest, EqualSizesByNameAndGrownFilesNeverMakeOtherNegative) {
  // The total of 4096 is far below the two 1 MiB folders and the 64 KiB file, so a plain
  // subtraction would wrap. beta is added before Alpha to show that equal sizes are put in name
  // order.
  FolderNode root = folder("Home", 4096);
  root.children.push_back(folder("beta", 1 << 20));
  root.children.push_back(folder("Alpha", 1 << 20));
  keep(root);
  home.write("grown.bin", std::string(64 * 1024, 'x'));
  const auto result = breakdown(std::nullopt);
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result->entries.size(), 3u);
  EXPECT_EQ(result->entries[0].name, "Alpha");
  EXPECT_EQ(result->entries[1].name, "beta");
  EXPECT_EQ(result->other_bytes, 0u);
}

}  // namespace
}  // namespace quorvel
