// The disk-space walk on a temporary home with thresholds in KiB: what is counted once, what is
// never read, what becomes a candidate, how the tree is bounded.
#include "space/home_walk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/unique_fd.h"
#include "space/home_walk_fixture.h"

namespace quorvel {
namespace {

// Three names share one inode, so items and bytes differ on purpose: 3 items but 12 KiB, not 36.
// The folders' own blocks and the two symlinks add nothing.
TEST_F(HomeWalkTest, HardLinksCountOnceAndLinksAreNotFollowed) {
  const fs::path original = file("a/shared.bin", 12);
  fs::create_directories(home.path("b"));
  fs::create_hard_link(original, home.path("a/second.bin"));
  fs::create_hard_link(original, home.path("b/third.bin"));
  const fs::path outside = home.home().parent_path() / "outside";
  fs::create_directories(outside);
  // At 200 KiB this file would show up both in the total and as a large file if the link to its
  // folder were followed.
  home.write("../outside/big.bin", std::string(200 * kKiB, 'x'));
  fs::create_directory_symlink(outside, home.path("link-to-outside"));
  fs::create_symlink(original, home.path("link-to-file"));

  const HomeWalkResult result = walk();
  EXPECT_EQ(result.tree.bytes, 12 * kKiB);
  EXPECT_EQ(result.tree.items, 3u);
  EXPECT_EQ(find_folder_node(result.tree, "link-to-outside"), nullptr);
  EXPECT_TRUE(result.large_files.empty());
  EXPECT_EQ(progress.snapshot()["files"], 3);
}

TEST_F(HomeWalkTest, SparseFilesCountTheirAllocatedBlocks) {
  const fs::path sparse = home.path("Downloads/sparse.img");
  fs::create_directories(sparse.parent_path());
  {
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // ftruncate sets a 50 MiB length without writing data, so no blocks are allocated. Only
    // small.txt's 4 KiB reach the total, and the large-file test goes by allocated bytes too.
    ASSERT_EQ(::ftruncate(fd, 50 * 1024 * 1024), 0);
    ::close(fd);
  }
  file("Downloads/small.txt", 4);
  const HomeWalkResult result = walk();
  EXPECT_EQ(result.tree.bytes, 4 * kKiB);
  EXPECT_TRUE(result.large_files.empty());
}

TEST_F(HomeWalkTest, TrashesAndProtectedPlacesAreNotRead) {
  file(".Trash/old.bin", 40);
  file(".local/share/Trash/files/old.bin", 40);
  file("Projects/.Trash/kept.bin", 16);
  file(".thunderbird/default/Mail/inbox", 40);
  file(".local/share/keyrings/login.keyring", 40);
  file(".ssh/id_ed25519", 40);
  file("Pictures/Photos Library.photoslibrary/db.bin", 40);
  // Protection depends on depth: the library two levels below home is private, while this one,
  // five levels down, is measured as one piece and keeps its 40 KiB.
  file("a/b/c/d/Old.photoslibrary/db.bin", 40);
  file("Pictures/photo.jpg", 16);
  file(".local/share/app/data.bin", 16);  // a 0-byte folder is no node, so its private children need a sibling

  const HomeWalkResult result = walk();
  struct Case {
    const char* path;
    std::optional<FolderNote> note;
    uint64_t bytes;
  };
  const Case cases[] = {
      {".Trash", FolderNote::Trash, 0},
      {".local/share/Trash", FolderNote::Trash, 0},  // the Linux home trash, not counted twice
      {"Projects/.Trash", std::nullopt, 16 * kKiB},  // only home's own .Trash is the Trash
      {".thunderbird", FolderNote::Private, 0},
      {".local/share/keyrings", FolderNote::Private, 0},
      {".ssh", FolderNote::Private, 0},
      {"Pictures/Photos Library.photoslibrary", FolderNote::Private, 0},
      {"a/b/c/d/Old.photoslibrary", FolderNote::Whole, 40 * kKiB},  // too deep to be protected: one piece
  };
  for (const auto& c : cases) {
    const FolderNode& found = node(result, c.path);
    EXPECT_EQ(found.note, c.note) << c.path;
    EXPECT_EQ(found.bytes, c.bytes) << c.path;
  }
  // The folders are walked on several threads, so the labels are sorted rather than compared in
  // the order found. The Trash folders add no label.
  std::vector<std::string> labels = result.skipped_labels;
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"Keyrings", "Photos library", "SSH keys", "Thunderbird mail"}));
  // Only kept.bin (16), Old.photoslibrary (40), photo.jpg (16) and data.bin (16) count: 88 KiB.
  EXPECT_EQ(result.tree.bytes, (16 + 40 + 16 + 16) * kKiB);
}

TEST_F(HomeWalkTest, LargeFilesOnlyFromPlainFoldersOutsideTheArchive) {
  file("Downloads/movie.mkv", 150);
  // This file is kept out by its size; the four after it are as large as movie.mkv and are kept
  // out by their place alone.
  file("Downloads/small.mkv", 95);
  file(".cache/blob.bin", 150);
  file("Library/blob.bin", 150);
  file("Apps/Tool.app/Contents/blob.bin", 150);
  file("Archive/2024/set-aside.bin", 150);

  const HomeWalkResult result = walk();
  EXPECT_EQ(candidate_paths(result), std::vector<std::string>{home.path("Downloads/movie.mkv").string()});
  EXPECT_EQ(result.large_files[0].bytes, 152 * kKiB);  // 150 KiB of data in 4 KiB blocks
  EXPECT_EQ(result.large_files[0].size, 150 * kKiB);
  EXPECT_EQ(node(result, "Apps/Tool.app").note, FolderNote::Whole);
  EXPECT_TRUE(node(result, "Apps/Tool.app").children.empty());
}

TEST_F(HomeWalkTest, DeveloperFoldersAreMeasuredWholeAndListed) {
  home.write("proj/package.json", "{}");
  home.write("proj/package-lock.json", "{}");
  file("proj/node_modules/left-pad/index.js", 24);
  file("proj/.hidden-project/node_modules/x.js", 24);  // hidden places get no developer test
  // The hidden project gets a manifest and a lock file as well, so it is not left out of the list
  // for lacking them.
  home.write("proj/.hidden-project/package.json", "{}");
  home.write("proj/.hidden-project/yarn.lock", "");

  const HomeWalkResult result = walk();
  ASSERT_EQ(result.developer_folders.size(), 1u);
  EXPECT_EQ(result.developer_folders[0].path, home.path("proj/node_modules"));
  EXPECT_EQ(result.developer_folders[0].bytes, 24 * kKiB);
  EXPECT_EQ(node(result, "proj/node_modules").note, FolderNote::Whole);
}

TEST_F(HomeWalkTest, TheTreeKeepsAtMostEightyChildrenAndStopsAtDepthFourteen) {
  for (int i = 0; i < 100; ++i) file("many/sub" + std::to_string(100 + i) + "/f.bin", 16);
  std::string deep = "deep";
  // "deep" is level 1 and d2 to d14 bring the path to level 14, which puts child at level 15, one
  // below the last level that gets nodes.
  for (int depth = 2; depth <= 14; ++depth) deep += "/d" + std::to_string(depth);
  file(deep + "/child/f.bin", 16);

  const HomeWalkResult result = walk();
  const FolderNode& many = node(result, "many");
  // Of 100 equal folders 80 become nodes and the other 20 are folded into other_count and
  // other_bytes, 20 * 16 = 320 KiB, so no size is lost.
  EXPECT_EQ(many.children.size(), 80u);
  EXPECT_EQ(many.other_count, 20u);
  EXPECT_EQ(many.other_bytes, 20 * 16 * kKiB);
  const FolderNode& at_fourteen = node(result, deep);
  EXPECT_TRUE(at_fourteen.children.empty());
  // The folder below is measured though it gets no node: it counts once in other_count and its 16
  // KiB stay in bytes.
  EXPECT_EQ(at_fourteen.other_count, 1u);
  EXPECT_EQ(at_fourteen.bytes, 16 * kKiB);
}

TEST_F(HomeWalkTest, AnUnreadableFolderAddsNothingAndOnlyCountsInItsParent) {
  file("docs/secret/a.bin", 64);
  file("docs/open/b.bin", 16);
  // Set before walk(), because places() copies the function into the WalkPlaces it returns.
  listing_fails = [this](const fs::path& folder) { return folder == home.path("docs/secret"); };
  const HomeWalkResult result = walk();
  const FolderNode& docs = node(result, "docs");
  EXPECT_EQ(docs.bytes, 16 * kKiB);
  ASSERT_EQ(docs.children.size(), 1u);
  EXPECT_EQ(docs.children[0].name, "open");
  EXPECT_EQ(docs.other_count, 1u);
}

// A tmpfs mounted inside home, in a mount namespace of a child process of its own.
TEST_F(HomeWalkTest, AVolumeMountedInsideHomeIsNotRead) {
  // The tmpfs will cover this file, so its 8 KiB must not turn up in the total; only plain.bin's
  // do.
  file("mnt/before.bin", 8);
  file("plain.bin", 8);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Making every mount private first keeps the tmpfs from spreading to the parent's namespace.
    // Exit code 77 marks a system that refuses these calls and becomes a skip below.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", home.path("mnt").c_str(), "tmpfs", 0, "size=4m") != 0) {
      ::_exit(77);
    }
    std::atomic<bool> cancel{false};
    StorageProgress own;
    auto result = walk_home(places(), cancel, own);
    const FolderNode* mnt = result ? find_folder_node(result->tree, "mnt") : nullptr;
    // The child reports through its exit code, since gtest failures recorded here would not reach
    // the parent. _exit also keeps it from returning into the test runner and going on with the
    // remaining tests.
    const bool ok = mnt && mnt->note == FolderNote::OtherDisk && mnt->bytes == 0 && result->tree.bytes == 8 * kKiB;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "mounting is not permitted here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A chain of `levels` folders named "d" below `top`, each made and opened relative to the one
// above (their paths soon pass PATH_MAX), with a file of `kib` KiB at the bottom and another in a
// side folder halfway down. False when a step failed.
bool make_chain(const fs::path& top, int levels, uint64_t kib) {
  const std::string data(kib * kKiB, 'x');
  auto write_file = [&](int folder, const char* name) {
    UniqueFd file(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return file.ok() && write_all(file.get(), data);
  };
  UniqueFd folder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (int level = 0; level < levels && folder.ok(); ++level) {
    // For 10,000 levels, side lies in the 5,000th folder below top, next to the d that continues
    // the chain.
    if (level == levels / 2) {
      if (::mkdirat(folder.get(), "side", 0700) != 0) return false;
      UniqueFd side(::openat(folder.get(), "side", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!write_file(side.get(), "side.bin")) return false;
    }
    if (::mkdirat(folder.get(), "d", 0700) != 0) return false;
    // The next folder is opened through the old descriptor before that one is replaced, so no step
    // needs the whole path: 10,000 times "/d" would be 20,000 bytes.
    folder = UniqueFd(::openat(folder.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  return folder.ok() && write_file(folder.get(), "bottom.bin");
}

// Removes what make_chain made, climbing back up through ".." (no path of it fits PATH_MAX).
void remove_chain(const fs::path& top, int levels) {
  UniqueFd folder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (int level = 0; level < levels && folder.ok(); ++level) {
    folder = UniqueFd(::openat(folder.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  ::unlinkat(folder.get(), "bottom.bin", 0);
  for (int level = levels; level > 0 && folder.ok(); --level) {
    UniqueFd parent(::openat(folder.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ::unlinkat(parent.get(), "d", AT_REMOVEDIR);
    // folder is at depth level and parent at level - 1, so this meets the folder where make_chain
    // put side. It has to go now, because the next round removes parent, which must be empty by
    // then.
    if (level - 1 == levels / 2) {
      UniqueFd side(::openat(parent.get(), "side", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      ::unlinkat(side.get(), "side.bin", 0);
      ::unlinkat(parent.get(), "side", AT_REMOVEDIR);
    }
    folder = std::move(parent);
  }
}

TEST_F(HomeWalkTest, AChainOfTenThousandFoldersIsMeasuredWhole) {
  constexpr int kLevels = 10'000;
  fs::create_directories(home.path("deep"));
  const bool made = make_chain(home.path("deep"), kLevels, 12);
  // The destructor runs on each way out of the test body, a failed ASSERT included, and before the
  // fixture's home is destroyed. It is therefore declared ahead of the ASSERT.
  struct RemoveChain {
    fs::path top;
    ~RemoveChain() { remove_chain(top, kLevels); }
  } remove{home.path("deep")};
  ASSERT_TRUE(made);
  file("docs/a.bin", 16);

  const HomeWalkResult result = walk();
  // The items are bottom.bin, side.bin and a.bin, 12 + 12 + 16 = 40 KiB; the 10,000 folders are
  // not items. deep holds the first two.
  EXPECT_EQ(result.tree.items, 3u);
  EXPECT_EQ(result.tree.bytes, 40 * kKiB);
  const FolderNode& deep = node(result, "deep");
  EXPECT_EQ(deep.items, 2u);
  EXPECT_EQ(deep.bytes, 24 * kKiB);
}

}  // namespace
}  // namespace quorvel
