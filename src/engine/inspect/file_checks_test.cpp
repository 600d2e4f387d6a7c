/*
 * Checks what inspection decides before a file is organised: why it is left alone, when it was
 * first seen, what its index row holds and what a walk of its folder adds up to. Skip reasons and
 * folder facts use real files in a temporary home, with modification times set by hand against a
 * fixed now; the history checks use a test database and paths that need not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "engine/inspect/file_history_rows.h"
#include "engine/inspect/file_skip_reason.h"
#include "engine/inspect/folder_facts_walk.h"
#include "support/engine/ledger_rows.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

// lstat describes a link itself, as the skip check expects; stat would report the target and hide
// the link.
struct stat stat_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

void set_mtime(const std::filesystem::path& path, int64_t when) {
  struct utimbuf times {static_cast<time_t>(when), static_cast<time_t>(when)};
  ::utime(path.c_str(), &times);
}

TEST(FileSkipReason, TestsInOrder) {
  testing::TempHome home;
  Settings settings = default_settings(home.home());
  settings.excludedExts = {".LOG"};
  settings.protectedPaths = {"~/Keep"};
  const auto matcher = build_protection_matcher(settings, home.home());
  const int64_t now = 1'700'000'000;
  struct Case {
    std::string name;
    std::string content;
    std::string reason;
    // Seconds before now that the file was last modified; a negative age puts it in the future.
    int64_t age = 3600;
  };
  // Several files would fail more than one test, and the expected sentence shows which comes
  // first: ".hidden-empty" is also empty but must be reported as hidden. "trace.log" is excluded
  // by the setting ".LOG", so neither the dot nor the case of a setting matters.
  const std::vector<Case> cases = {
      {".hidden-empty", "", "Hidden or system file"},
      {"~$report.docx", "x", "Hidden or system file"},
      {"Icon\r", "x", "Hidden or system file"},
      {"movie.PART", "x", "Download or sync still in progress"},
      {"trace.log", "x", "Excluded file type (.log)"},
      {"desktop.ini", "x", "Matches a never-touch pattern"},
      {"Keep/a.pdf", "x", "Inside a protected folder"},
      {"empty.txt", "", "Empty file (may still be writing)"},
      {"fresh.txt", "x", "Changed moments ago — waiting for it to settle", 5},
      {"future.txt", "x", "Changed moments ago — waiting for it to settle", -500},
      {"ready.txt", "x", "", 20},
  };
  for (const auto& c : cases) {
    const auto path = home.write(c.name, c.content);
    set_mtime(path, now - c.age);
    // First seen equals now, which matters only for "future.txt": its time lies 500 seconds ahead,
    // so it settles from first seen, has waited 0 seconds and is held back.
    EXPECT_EQ(file_skip_reason(matcher, path, stat_of(path), now, now).value_or(""), c.reason) << c.name;
  }
  // The target passes every test, so only looking at the link itself can give this reason.
  std::filesystem::create_symlink(home.path("ready.txt"), home.path("link.txt"));
  EXPECT_EQ(*file_skip_reason(matcher, home.path("link.txt"), stat_of(home.path("link.txt")), now, now),
            "Shortcut / symbolic link");
  // "Keep" is a protected folder too, but the test for regular files comes earlier and decides the
  // sentence.
  EXPECT_EQ(*file_skip_reason(matcher, home.path("Keep"), stat_of(home.path("Keep")), now, now),
            "Folder or app bundle");
}

TEST(FileFirstSeen, NewSizeOrAMoveAwayMeansNewlyArrived) {
  testing::TestDatabase fixture;
  const auto& db = fixture.db();
  const std::filesystem::path path = "/home/a/Downloads/x.pdf";
  // The first call stores 100 and the second, at the same size, answers it again instead of 200.
  EXPECT_EQ(*file_first_seen_time(db, path, 10, 100), 100);
  EXPECT_EQ(*file_first_seen_time(db, path, 10, 200), 100);
  EXPECT_EQ(*file_first_seen_time(db, path, 11, 300), 300);  // it grew
  // The move at 350 is later than the stored arrival at 300, so the next sighting counts as a new
  // arrival.
  const int64_t moved = testing::ledger_action(
      db, NewAction{"s", std::nullopt, ActionKind::move, "/home/a/Downloads/x.pdf", "/d/x.pdf", "Invoice", 11}, 350);
  EXPECT_EQ(*file_first_seen_time(db, path, 11, 400), 400);  // came back after being moved away
  ASSERT_TRUE(mark_action_reverted(db, moved, testing::FakeClock(1)).ok());
  // The arrival stored by the previous call, 400, still holds at the same size, so 500 is not
  // used.
  EXPECT_EQ(*file_first_seen_time(db, path, 11, 500), 400);
}

TEST(CachedFileRow, ReadsTheIndexRow) {
  testing::TestDatabase fixture;
  ASSERT_TRUE(fixture.db().exec("INSERT INTO files (path, name, ext, kind, category, size, modified, hash, text, seen_at) "
                                "VALUES ('/a.png', 'a.png', 'png', 'image', 'Photo', 5, 7, 'h', '', 1)"));
  auto row = load_cached_file_row(fixture.db(), "/a.png");
  ASSERT_TRUE(row.ok() && row->has_value());
  EXPECT_EQ((*row)->size, 5);
  EXPECT_EQ((*row)->hash, "h");
  EXPECT_EQ((*row)->text, std::optional<std::string>(""));  // read before, nothing found
  EXPECT_FALSE(load_cached_file_row(fixture.db(), "/b.png")->has_value());
}

TEST(FolderFactsWalk, CountsVisibleFiles) {
  testing::TempHome home;
  home.write("proj/package.json", "{}");
  home.write("proj/src/app.js", "12345");
  home.write("proj/.git/HEAD", "ref");
  home.write("proj/pics/a.PNG", "1");
  home.write("proj/Tool.app/Contents/x", "1");
  home.write("proj/video.mp4.crdownload", "12");
  const auto facts = gather_folder_facts(home.path("proj"));
  EXPECT_EQ(facts.marker, std::optional<std::string>(".git"));
  // The four are package.json, app.js, a.PNG and the unfinished video, 10 bytes in all. What lies
  // inside .git and Tool.app is not counted, though .git still serves as the marker.
  EXPECT_EQ(facts.file_count, 4u);
  EXPECT_EQ(facts.total_bytes, 2u + 5u + 1u + 2u);
  // The extension is counted in lower case, so "a.PNG" appears under "png".
  EXPECT_EQ(facts.per_extension.at("png"), 1u);
  EXPECT_EQ(facts.per_kind.at(FileKind::Image), 1u);
  EXPECT_TRUE(facts.downloading);
  EXPECT_TRUE(facts.newest_modified.has_value());
}

}  // namespace
}  // namespace quorvel
