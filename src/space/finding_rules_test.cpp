// The finding rules on trees built in memory (caches by place and by name, web-view caches,
// nesting, the big-file list) and on disk (idle projects), with the names they make.
#include "space/finding_rules.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "space/friendly_app_name.h"
#include "space/regenerable_folder.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

constexpr uint64_t kMiB = 1024 * 1024;
constexpr int64_t kDay = 86'400;
// Ages are counted back from this fixed second, not from the system clock, so a project set to 40
// days old is that old on every run.
constexpr int64_t kNow = 1'800'000'000;

// Bytes are taken as given and not summed from the children, so a test can leave parents at 0 and
// size just the folders it is about. Items follow from the bytes: 300 MiB gives 300, less than 1
// MiB gives 0.
FolderNode folder(std::string name, uint64_t bytes, std::vector<FolderNode> children = {}) {
  FolderNode node;
  node.name = std::move(name);
  node.bytes = bytes;
  node.items = bytes / kMiB;
  node.children = std::move(children);
  return node;
}

// A chain of folders ending in `leaf`: chain({"a", "b"}, leaf) is a/b/leaf.
FolderNode chain(const std::vector<std::string>& names, FolderNode leaf) {
  // Wraps from the innermost name outwards. The size is read from `leaf` in the same call that
  // moves it, which works in either order because moving a node leaves its integers as they were.
  for (auto name = names.rbegin(); name != names.rend(); ++name) leaf = folder(*name, leaf.bytes, {std::move(leaf)});
  return leaf;
}

// Passes no developer folders and no large files, so the findings stem from the tree alone, plus
// whatever a rule looks up under `home`.
FindingLists findings_for(std::vector<FolderNode> top, const fs::path& home = "/home/u") {
  FolderNode root = folder("Home", 0, std::move(top));
  return run_finding_rules(root, home, {}, {}, ScanThresholds{}, kNow);
}

const StorageFinding* with_path(const FindingLists& lists, const std::string& path) {
  for (const auto& finding : lists.findings) {
    if (finding.path == path) return &finding;
  }
  return nullptr;
}

// In com.microsoft.VSCode the first part is dropped and the others become words; VSCode keeps its
// capitals since only a first letter is ever changed. com.spotify.client also loses client, as
// filler.
TEST(FriendlyAppName, ReadsReverseDomainNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"com.microsoft.VSCode", "Microsoft VSCode"},
      {"org.mozilla.firefox", "Mozilla Firefox"},
      {"com.spotify.client", "Spotify"},
      {"com.spotify", "com.spotify"},          // two parts stay as they are
      {"Slack", "Slack"},
      {"net.app.App.helper", "net.app.App.helper"},  // nothing left after the filler parts
      {"io.tinyapp.Tinyapp.x", "Tinyapp X"},  // a repeat, ignoring case, is taken once
      {"uk.co.thing", "uk.co.thing"},          // not a listed first part
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(friendly_app_name(name), expected) << name;
}

// Nine folders go in and five findings come out. The size limit includes its own value: exact at
// 20 MiB is offered, small at 19 MiB isn't. com.apple.Safari, CloudKit and .hidden are left out in
// spite of their size.
TEST(FindingRules, ApplicationCachesByName) {
  const auto lists = findings_for({folder(
      "Library", 0,
      {folder("Caches", 0,
              {folder("com.spotify.client", 300 * kMiB), folder("com.apple.Safari", 300 * kMiB),
               folder("CloudKit", 300 * kMiB), folder("Yarn", 50 * kMiB), folder("yarn", 50 * kMiB),
               folder("ms-playwright", 40 * kMiB), folder("small", 19 * kMiB), folder("exact", 20 * kMiB),
               folder(".hidden", 90 * kMiB)})})});
  struct Case {
    const char* path;
    const char* title;
    FindingGroup group;
    FindingSafety safety;
  };
  const Case cases[] = {
      {"/home/u/Library/Caches/com.spotify.client", "Spotify cache", FindingGroup::Caches, FindingSafety::Safe},
      {"/home/u/Library/Caches/Yarn", "Yarn download cache", FindingGroup::Developer, FindingSafety::Safe},
      {"/home/u/Library/Caches/yarn", "yarn cache", FindingGroup::Caches, FindingSafety::Safe},  // names match exactly
      {"/home/u/Library/Caches/ms-playwright", "Playwright browsers", FindingGroup::Developer, FindingSafety::Reinstall},
      {"/home/u/Library/Caches/exact", "exact cache", FindingGroup::Caches, FindingSafety::Safe},
  };
  // Together with the lookup of each path below, the equal count proves that none of the other
  // four folders was offered.
  ASSERT_EQ(lists.findings.size(), std::size(cases));
  for (const auto& c : cases) {
    const StorageFinding* finding = with_path(lists, c.path);
    ASSERT_NE(finding, nullptr) << c.path;
    EXPECT_EQ(finding->title, c.title);
    EXPECT_EQ(finding->group, c.group) << c.path;
    EXPECT_EQ(finding->safety, c.safety) << c.path;
    EXPECT_EQ(finding->kind, FileKind::Folder);
    EXPECT_EQ(finding->check.kind, FindingCheck::Kind::Folder);
  }
  EXPECT_EQ(lists.findings[0].detail, "Apps make their caches again when they need them. Quit the app first if it's open.");
}

TEST(FindingRules, LinuxCacheAndConfigFoldersAreReadLikeTheirMacPlaces) {
  const auto lists = findings_for(
      {folder(".cache", 0, {folder("pip", 30 * kMiB), folder("com.spotify.client", 25 * kMiB)}),
       folder(".config", 0, {folder("Code", 0, {folder("CachedData", 40 * kMiB)})}),
       folder("Library", 0,
              {folder("Application Support", 0,
                      {chain({"Google", "Chrome", "Default"}, folder("Code Cache", 60 * kMiB)),
                       folder("Code", 0, {folder("CachedData", 45 * kMiB)}),
                       folder("Cache", 70 * kMiB)})}),  // directly inside: an ordinary folder
       folder(".npm", 0, {folder("_cacache", 33 * kMiB)})});
  const std::pair<const char*, const char*> expected[] = {
      {"/home/u/Library/Application Support/Google/Chrome/Default/Code Cache", "Google Chrome · Code Cache"},
      {"/home/u/Library/Application Support/Code/CachedData", "VS Code · CachedData"},
      {"/home/u/.config/Code/CachedData", "VS Code · CachedData"},
      {"/home/u/.npm/_cacache", "npm download cache"},
      {"/home/u/.cache/pip", "pip download cache"},
      {"/home/u/.cache/com.spotify.client", "Spotify cache"},
  };
  ASSERT_EQ(lists.findings.size(), std::size(expected));
  // Compares by index, so the order is tested too: largest first, at 60, 45, 40, 33, 30 and 25
  // MiB. The 70 MiB Cache folder would lead the list if it were offered.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(lists.findings[i].path, expected[i].first);
    EXPECT_EQ(lists.findings[i].title, expected[i].second);
  }
  EXPECT_EQ(lists.findings[0].detail, "Google Chrome makes this again as you use it. Quit Google Chrome first if it's open.");
}

// A cache that keeps the user's history or a login is no cache to clear: its program cannot make
// it again. The others beside it are still offered.
TEST(FindingRules, CachesKeepingHistoryOrLoginsAreNeverOffered) {
  // The files that give a cache away have to exist on disk, while the sizes come from the tree
  // built below; the few bytes written here play no part in them.
  TempHome home;
  home.write(".cache/JetBrains/IntelliJIdea2024.1/LocalHistory/changes.storageData", "edits");
  home.write(".cache/huggingface/token", "hf_secret");
  home.write(".cache/chromium/Default/Cookies", "SQLite format 3");
  home.write(".cache/thumbnails/large/a.png", "png");
  const std::vector<FolderNode> caches = {folder("JetBrains", 900 * kMiB), folder("huggingface", 800 * kMiB),
                                          folder("chromium", 300 * kMiB), folder("thumbnails", 200 * kMiB)};
  const auto lists = findings_for({folder(".cache", 0, caches)}, home.home());
  // The three caches left out are all larger than thumbnails, so size can't be why they are
  // missing.
  ASSERT_EQ(lists.findings.size(), 1u);
  EXPECT_EQ(lists.findings[0].path, home.path(".cache/thumbnails").string());
}

TEST(FindingRules, OfNestedFindingsOnlyTheLargerStays) {
  // No expected folder lies inside another: cache and src share the parent registry, but neither
  // contains the other, so both stay.
  const auto lists = findings_for(
      {folder(".cargo", 0, {folder("registry", 0, {folder("cache", 900 * kMiB), folder("src", 600 * kMiB)})}),
       folder("Library", 0,
              {folder("Caches", 0, {folder("JetBrains", 100 * kMiB)}),
               folder("Developer", 0, {folder("Xcode", 0, {folder("DerivedData", 50 * kMiB)})})})});
  std::vector<std::string> paths;
  for (const auto& finding : lists.findings) paths.push_back(finding.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/home/u/.cargo/registry/cache", "/home/u/.cargo/registry/src",
                                             "/home/u/Library/Caches/JetBrains",
                                             "/home/u/Library/Developer/Xcode/DerivedData"}));
}

TEST(FindingRules, BigFilesAreTheFiftyLargest) {
  std::vector<LargeFileCandidate> candidates;
  for (int i = 0; i < 60; ++i) {
    // Sizes rise from 100 to 159 MiB, so the list has to be sorted, not just cut. The fields are
    // modification time, path, allocated bytes and file length.
    candidates.push_back({1'700'000'000, "/home/u/Downloads/file" + std::to_string(i) + ".mov",
                          static_cast<uint64_t>(100 + i) * kMiB, static_cast<uint64_t>(100 + i) * kMiB});
  }
  candidates.push_back({std::nullopt, "/home/u/Downloads/disk-image", 500 * kMiB, 500 * kMiB});
  FolderNode root = folder("Home", 0);
  const auto lists = run_finding_rules(root, "/home/u", {}, candidates, ScanThresholds{}, kNow);
  ASSERT_EQ(lists.big_files.size(), 50u);
  const StorageFinding& first = lists.big_files[0];
  EXPECT_EQ(first.title, "disk-image");
  EXPECT_EQ(first.kind, FileKind::Other);
  EXPECT_EQ(first.check.kind, FindingCheck::Kind::File);
  EXPECT_EQ(first.modified, std::nullopt);
  EXPECT_EQ(lists.big_files[1].kind, FileKind::Video);
  EXPECT_EQ(lists.big_files[1].group, FindingGroup::Files);
  EXPECT_EQ(lists.big_files[1].safety, FindingSafety::Yours);
  // One place goes to the 500 MiB disk image, which leaves 49 for the movies: 159 down to 111 MiB.
  EXPECT_EQ(lists.big_files.back().bytes, 111 * kMiB);
}

// Builds projects on disk, since idleness is judged from the times of real files. GoogleTest makes
// a new fixture object for each test, so projects never mix between tests. Write first and age
// afterwards: creating an entry renews its folder's modification time.
class IdleProjectTest : public ::testing::Test {
 protected:
  void age(const std::string& relative, int64_t days) const {
    const timespec times[2] = {{kNow - days * kDay, 0}, {kNow - days * kDay, 0}};
    // A failed assertion leaves only age(); the calling test runs on with the failure recorded.
    ASSERT_EQ(::utimensat(AT_FDCWD, home.path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << relative;
  }
  // A node project whose every entry is 40 days old.
  void make_project(const std::string& name) const {
    for (const char* file : {"package.json", "package-lock.json", "src/index.js", "node_modules/x/index.js"}) {
      home.write(name + "/" + file, "x");
    }
    // The folders are aged as well as the files, because writing the files has just renewed them.
    // The empty last entry stands for the project folder itself.
    for (const char* entry : {"package.json", "package-lock.json", "src/index.js", "src", "node_modules/x/index.js",
                              "node_modules/x", "node_modules", ""}) {
      age(name + "/" + entry, 40);
    }
  }
  FindingLists run(const std::string& name, FolderNode root = folder("Home", 0)) const {
    // Made by hand in the form the walk reports: path, bytes, items. The files on disk are tiny,
    // so the 600 MiB exist only here.
    const std::vector<DeveloperFolderCandidate> candidates{{home.path(name + "/node_modules"), 600 * kMiB, 1000}};
    return run_finding_rules(root, home.home(), candidates, {}, ScanThresholds{}, kNow);
  }
  TempHome home;
};

TEST_F(IdleProjectTest, AnIdleProjectsPackagesAreOffered) {
  make_project("shop");
  const auto lists = run("shop");
  ASSERT_EQ(lists.findings.size(), 1u);
  const StorageFinding& finding = lists.findings[0];
  EXPECT_EQ(finding.title, "shop · node_modules");
  EXPECT_EQ(finding.detail, "Run npm install in the project to get them back.");
  EXPECT_EQ(finding.group, FindingGroup::Projects);
  EXPECT_EQ(finding.safety, FindingSafety::Reinstall);
  // Every entry was set 40 days back, so the latest change is too: 1,800,000,000 - 40 * 86,400 =
  // 1,796,544,000.
  EXPECT_EQ(finding.modified, kNow - 40 * kDay);
  EXPECT_EQ(finding.check.kind, FindingCheck::Kind::DevFolder);
}

TEST_F(IdleProjectTest, PackagesInsideALargerCacheFindingGiveWayToIt) {
  make_project(".cache/tool/shop");
  // The project's 600 MiB node_modules lies under .cache/tool, which the tree gives 700 MiB, so
  // the outer folder is the larger of the two.
  const auto lists = run(".cache/tool/shop", folder("Home", 0, {folder(".cache", 0, {folder("tool", 700 * kMiB)})}));
  ASSERT_EQ(lists.findings.size(), 1u);
  EXPECT_EQ(lists.findings[0].path, home.path(".cache/tool").string());
}

TEST_F(IdleProjectTest, ARecentChangeOrFetchKeepsItActive) {
  make_project("recent");
  home.write("recent/src/deep/er/file.txt", "x");  // four levels below the project
  // Puts the new file and its folders back to 40 days, so that the 10 days set next on the file
  // are the only recent time left.
  for (const char* entry : {"recent/src/deep/er/file.txt", "recent/src/deep/er", "recent/src/deep"}) age(entry, 40);
  age("recent/src/deep/er/file.txt", 10);
  // Adding deep renewed the time of src, which could by itself keep the project active and hide
  // whether the deep file was found.
  age("recent/src", 40);
  age("recent", 40);
  EXPECT_TRUE(run("recent").findings.empty());

  make_project("fetched");
  home.write("fetched/.git/FETCH_HEAD", "x");
  // Writing FETCH_HEAD created .git, which renewed the project folder's time too. With both set
  // back, the one-day-old FETCH_HEAD is the only sign of recent use.
  age("fetched/.git", 40);
  age("fetched", 40);
  age("fetched/.git/FETCH_HEAD", 1);
  EXPECT_TRUE(run("fetched").findings.empty());
}

// The folder's own name and contents are not enough: norust/target holds the same CACHEDIR.TAG as
// rust/target but has no Cargo.toml beside it, and bare/.venv has its pyvenv.cfg but no
// pyproject.toml.
TEST(RegenerableFolder, NeedsTheProjectFileBesideIt) {
  TempHome home;
  home.write("rust/Cargo.toml", "");
  home.write("rust/target/CACHEDIR.TAG", "");
  home.write("norust/target/CACHEDIR.TAG", "");
  home.write("web/package.json", "{}");
  home.write("web/node_modules/a.js", "");
  home.write("py/pyproject.toml", "");
  home.write("py/.venv/pyvenv.cfg", "");
  home.write("bare/.venv/pyvenv.cfg", "");
  const std::pair<const char*, const char*> cases[] = {
      {"rust/target", "Rust build output. cargo build makes it again."},
      {"norust/target", nullptr},
      {"web/node_modules", nullptr},  // package.json without a lock file
      {"py/.venv", "Python environment. Make it again from pyproject.toml."},
      {"bare/.venv", nullptr},
  };
  for (const auto& [relative, detail] : cases) {
    const auto found = detect_regenerable_folder(home.path(relative));
    // A null detail stands for a folder that must not be recognised.
    ASSERT_EQ(found.has_value(), detail != nullptr) << relative;
    if (found) {
      EXPECT_EQ(found->detail, detail) << relative;
    }
  }
  EXPECT_EQ(detect_regenerable_folder(home.path("py/.venv"))->title, "py · .venv");
}

}  // namespace
}  // namespace quorvel
