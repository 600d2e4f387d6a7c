// The folder watcher over real inotify on temporary folders, and its recording rules over the fake.
#include "service/folder_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/fake_clock.h"
#include "support/fake_watch_backend.h"
#include "support/patience.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FolderWatcherTest : public ::testing::Test {
 protected:
  FolderWatcherTest() : state(std::move(open_database(database.db_path())).value(), Settings{}) {}

  void watch(std::vector<std::string> folders) {
    ASSERT_TRUE(state.update_settings([&](Settings& s) { s.watched = std::move(folders); }));
    start_folder_watcher(state, backend, clock);
  }
  std::map<std::string, int64_t> pending() {
    std::lock_guard<std::mutex> lock(state.pending()->mutex);
    return {state.pending()->paths.begin(), state.pending()->paths.end()};
  }
  // Waits until `path` is pending (inotify delivers on its own thread).
  bool wait_for(const std::string& path) {
    return testing::wait_until([&] { return pending().contains(path); });
  }
  // Moves a marker file into the watched `folder` (one event) and waits until it is pending, then
  // forgets it: a watch reports in order, so whatever it would report of earlier changes has come.
  void wait_for_marker(const std::string& folder) {
    const std::string marker = folder + "/marker.txt";
    std::ofstream(database.home().path("marker.txt")) << "x";
    fs::rename(database.home().path("marker.txt"), marker);
    ASSERT_TRUE(wait_for(marker)) << "the marker was not seen within a minute";
    std::lock_guard<std::mutex> lock(state.pending()->mutex);
    state.pending()->paths.erase(marker);
  }
  std::string folder(const char* relative) const {
    fs::create_directories(database.home().path(relative));
    return database.home().path(relative).string();
  }

  testing::TestDatabase database;
  AppState state;
  testing::FakeClock clock;
  InotifyWatchBackend backend;
};

TEST_F(FolderWatcherTest, RecordsChildrenOfWatchedFoldersOnly) {
  const std::string downloads = folder("Downloads");
  const std::string desktop = folder("Desktop");
  const std::string missing = database.home().path("Later").string();
  folder("Downloads/sub");
  watch({downloads, downloads + "/", missing, desktop});

  const std::string file = downloads + "/report.pdf";
  std::ofstream(file) << "part one";
  ASSERT_TRUE(wait_for(file));
  clock.advance_ms(1'500);
  std::ofstream(file, std::ios::app) << "part two";
  std::ofstream(downloads + "/sub/deep.txt") << "x";
  const std::string moved_in = desktop + "/moved.txt";
  std::ofstream(database.home().path("elsewhere.txt")) << "x";
  fs::rename(database.home().path("elsewhere.txt"), moved_in);
  ASSERT_TRUE(wait_for(moved_in));
  fs::create_directories(missing);
  std::ofstream(missing + "/new.txt") << "x";
  wait_for_marker(downloads);

  const auto recorded = pending();
  EXPECT_EQ(recorded.size(), 2u);  // one entry per path, the folder listed twice counts once
  EXPECT_EQ(recorded.at(file), clock.uptime_ms());  // the last write's instant
  EXPECT_FALSE(recorded.contains(downloads + "/sub/deep.txt"));
  EXPECT_FALSE(recorded.contains(missing + "/new.txt"));  // missing at start: not watched until restarted

  // Starting again follows the saved folders; the old watch stops.
  watch({missing});
  std::ofstream(missing + "/newer.txt") << "x";
  ASSERT_TRUE(wait_for(missing + "/newer.txt"));
  std::ofstream(downloads + "/after.txt") << "x";
  // The old watch, were it still running, has had as long to report after.txt as the new one had
  // for its marker.
  wait_for_marker(missing);
  EXPECT_FALSE(pending().contains(downloads + "/after.txt"));
}

TEST(StartFolderWatcher, HandsTheTextsAsStoredAndReplacesTheOldWatch) {
  testing::TestDatabase database;
  AppState state(std::move(open_database(database.db_path())).value(), Settings{});
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.watched = {"~/Downloads", "/w/"}; }));
  testing::FakeWatchBackend backend;
  testing::FakeClock clock;
  start_folder_watcher(state, backend, clock);
  EXPECT_EQ(backend.folders(), (std::vector<std::string>{"~/Downloads", "/w/"}));
  ASSERT_TRUE(backend.deliver({WatchEventKind::Create, "/w/a.txt"}));
  EXPECT_EQ(state.pending()->paths.at("/w/a.txt"), clock.uptime_ms());
  state.set_watcher(nullptr);
  EXPECT_FALSE(backend.deliver({WatchEventKind::Create, "/w/b.txt"}));
}

TEST(RecordWatchEvent, OnlyCreatesAndChangesAreRecorded) {
  PendingChanges pending;
  testing::FakeClock clock;
  const std::pair<WatchEventKind, bool> cases[] = {
      {WatchEventKind::Create, true},
      {WatchEventKind::Modify, true},
      {WatchEventKind::Removal, false},
      {WatchEventKind::Other, false},
  };
  for (const auto& [kind, recorded] : cases) {
    pending.paths.clear();
    record_watch_event(pending, WatchEvent{kind, "/w/a.txt"}, clock);
    EXPECT_EQ(pending.paths.contains("/w/a.txt"), recorded) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace quorvel
