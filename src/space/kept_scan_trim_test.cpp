// Trimming the kept tree after a move to the Trash: totals on the way down, the node removed, and
// items in folders the tree did not keep.
#include "space/kept_scan_trim.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

FolderNode node(std::string name, uint64_t bytes, uint64_t items, std::vector<FolderNode> children = {}) {
  FolderNode made;
  made.name = std::move(name);
  made.bytes = bytes;
  made.items = items;
  made.children = std::move(children);
  return made;
}

// Home (1000) > a (600) > b (400, other: 150 in 2 folders).
FolderNode tree() {
  FolderNode b = node("b", 400, 40);
  b.other_bytes = 150;
  b.other_count = 2;
  return node("Home", 1000, 100, {node("a", 600, 60, {b})});
}

TEST(SubtractFromFolderTree, KeptNodesAndFoldedOnes) {
  struct Case {
    const char* relative;
    bool is_folder;
    uint64_t bytes;
    uint64_t items;
    uint64_t b_bytes;  // b's bytes after
    uint64_t b_other_bytes;
    uint64_t b_other_count;
    bool b_remains;
  };
  const Case cases[] = {
      {"a/b", true, 400, 40, 0, 0, 0, false},
      {"a/b/unkept", true, 100, 10, 300, 50, 1, true},    // a folder the tree folded into other*
      {"a/b/unkept/x.bin", false, 100, 1, 300, 50, 2, true},  // inside it: otherCount stays
      {"a/b/file.bin", false, 100, 1, 300, 150, 2, true},  // a file directly in b
      {"a/b/huge", true, 9000, 9000, 0, 0, 1, true},        // never below zero
  };
  for (const auto& c : cases) {
    FolderNode root = tree();
    subtract_from_folder_tree(root, c.relative, c.is_folder, c.bytes, c.items);
    EXPECT_EQ(root.bytes, c.bytes >= 1000 ? 0 : 1000 - c.bytes) << c.relative;
    EXPECT_EQ(root.children[0].bytes, c.bytes >= 600 ? 0 : 600 - c.bytes) << c.relative;
    ASSERT_EQ(root.children[0].children.size(), c.b_remains ? 1u : 0u) << c.relative;
    if (!c.b_remains) continue;
    const FolderNode& b = root.children[0].children[0];
    EXPECT_EQ(b.bytes, c.b_bytes) << c.relative;
    EXPECT_EQ(b.other_bytes, c.b_other_bytes) << c.relative;
    EXPECT_EQ(b.other_count, c.b_other_count) << c.relative;
  }
}

TEST(DropFindingsForPath, KeepsTheOrderOfTheRest) {
  std::vector<StorageFinding> findings(4);
  for (size_t i = 0; i < findings.size(); ++i) findings[i].path = i % 2 ? "/h/x" : "/h/" + std::to_string(i);
  drop_findings_for_path(findings, "/h/x");
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].path, "/h/0");
  EXPECT_EQ(findings[1].path, "/h/2");
}

}  // namespace
}  // namespace quorvel
