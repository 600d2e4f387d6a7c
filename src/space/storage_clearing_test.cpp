// Crash safety of clearing to the Trash: the real program's clearing and its undo, in a child
// killed with SIGKILL at random moments, leave every file once, in its place or in the Trash
// with its record, and undoing everything brings every file back byte for byte.
#include "space/storage_clearing.h"

#include <gtest/gtest.h>

#include "util/home_path.h"
#include <sys/stat.h>

#include <random>
#include <set>

#include "app/db/database.h"
#include "engine/start_settle/interrupted_operations.h"
#include "engine/ledger/history.h"
#include "engine/ledger/intent_journal.h"
#include "engine/undo/undo_history.h"
#include "support/fake_clock.h"
#include "support/killed_child.h"
#include "support/test_database.h"
#include "support/engine/undo_everything.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class KilledWhileClearing : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path trash_dir() const { return fixture.home().path(".local/share/Trash"); }

  // A large file of its own bytes for each n, and the kept scan that offers them all.
  std::vector<std::string> add_files(int first, int count) {
    std::vector<std::string> paths;
    for (int n = first; n < first + count; ++n) {
      const std::string key = std::to_string(n);
      contents[key] = "clip " + key + " " + std::string(4096 + n, 'x');
      const fs::path file = fixture.home().write("Media/round/clip-" + key + ".bin", contents[key]);
      origin[key] = file;
      paths.push_back(file.string());
    }
    return paths;
  }
  StoredScan scan_of(const std::vector<std::string>& paths) const {
    StoredScan scan;
    scan.home = fixture.home().home();
    for (const auto& path : paths) {
      struct stat info {};
      ::stat(path.c_str(), &info);
      StorageFinding finding;
      finding.path = path;
      finding.group = FindingGroup::Files;
      finding.kind = FileKind::Other;
      finding.bytes = uint64_t(info.st_size);
      finding.items = 1;
      finding.check = FindingCheck{FindingCheck::Kind::File, int64_t(info.st_mtim.tv_sec), uint64_t(info.st_size)};
      scan.report.big_files.push_back(finding);
    }
    return scan;
  }
  Settings settings() const {
    Settings s = default_settings(fixture.home().home());
    s.allowTrash = true;
    return s;
  }

  // Children: each opens its own connection, as another run of the program would.
  int clear_in_child(const std::vector<std::string>& paths) const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    AppState state(std::move(*own), settings());
    KeptScan kept;
    kept.lock().scan = scan_of(paths);
    const ClearingSeams seams{kept, trash, clock, fixture.home().home()};
    return clear_storage_items(state, seams, paths).ok() ? 0 : 1;
  }
  int undo_in_child() const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    return undo_everything(*own).ok() ? 0 : 1;
  }
  Status undo_everything(const Database& on) const { return testing::undo_every_session(on, UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}); }
  bool any_moved(const std::vector<std::string>& paths) const {
    return std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return !fs::exists(p); });
  }
  size_t in_trash() const {
    std::error_code none;
    return size_t(std::distance(fs::directory_iterator(trash_dir() / "files", none), fs::directory_iterator()));
  }

  // What must hold after every restart: each file once, in its place or in the Trash with its
  // active record; no trash record without its item; nothing left in the journal.
  void expect_sound(const std::string& when) const {
    const auto found = testing::files_by_content(fixture.home().home(), contents);
    std::map<std::string, std::string> recorded;  // src → dst of the active moves
    (void)db().for_each_row("SELECT src, dst FROM actions WHERE reverted_at IS NULL",
                            [&](const Statement& row) { recorded[row.text(0)] = row.text(1); });
    for (const auto& [key, src] : origin) {
      const auto at = found.find(key);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << when << ": file " << key << " is not there once";
      const fs::path now = at->second.front();
      const auto record = recorded.find(src.string());
      if (now == src) {
        EXPECT_TRUE(record == recorded.end()) << when << ": " << key << " is back but its move is not undone";
      } else {
        ASSERT_TRUE(record != recorded.end()) << when << ": no record for " << now;
        EXPECT_EQ(record->second, now.string()) << when;
      }
    }
    EXPECT_EQ(testing::trash_records_without_items(trash_dir()), std::vector<fs::path>{}) << when;
    EXPECT_TRUE(list_file_intents(db())->empty()) << when;
  }

  testing::TestDatabase fixture;
  testing::FakeClock clock{1'800'000'000};
  FreedesktopTrash trash{fixture.home().path(".local/share/Trash"), clock};
  std::map<std::string, std::string> contents;
  std::map<std::string, fs::path> origin;
};

TEST_F(KilledWhileClearing, EveryFileIsOnceInItsPlaceOrInTheTrashWithItsRecordAndComesBack) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> moment_us(0, 8'000);
  int clear_kills = 0;
  int undo_kills = 0;
  for (int round = 1; (clear_kills < 12 || undo_kills < 12) && round <= 60; ++round) {
    const auto paths = add_files(round * 100, 12);
    clear_kills += testing::run_and_kill([&] { return clear_in_child(paths); }, [&] { return any_moved(paths); },
                                         std::chrono::microseconds(moment_us(random)))
                       ? 1
                       : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok());  // as start-up does
    expect_sound("clearing round " + std::to_string(round));
    if (round % 2 == 0) continue;  // some rounds leave their files in the Trash for a later undo
    const size_t trashed = in_trash();
    undo_kills += testing::run_and_kill([&] { return undo_in_child(); }, [&] { return in_trash() < trashed; },
                                        std::chrono::microseconds(moment_us(random)))
                      ? 1
                      : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok());
    expect_sound("undo round " + std::to_string(round));
  }
  EXPECT_GE(clear_kills, 10);
  EXPECT_GE(undo_kills, 10);

  ASSERT_TRUE(undo_everything(db()).ok());
  for (const auto& [key, src] : origin) {
    EXPECT_EQ(testing::read_text_file(src), contents.at(key)) << "file " << key;
  }
  EXPECT_TRUE(fs::is_empty(trash_dir() / "files"));
  EXPECT_TRUE(fs::is_empty(trash_dir() / "info"));
}

}  // namespace
}  // namespace quorvel
