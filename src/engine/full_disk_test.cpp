// The engine on a nearly full disk: a home of 5 MiB (a tmpfs of its own; skipped where mounting is
// not permitted) is organised, filled up to its last mebibyte, and everything is undone. The
// database's write-ahead log stays small between batches and every undo is recorded.
#include <gtest/gtest.h>

#include "util/home_path.h"
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/db/batch_log.h"
#include "app/db/database.h"
#include "engine/run/organize_run.h"
#include "engine/undo/undo_history.h"
#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kMiB = 1024 * 1024;

// A tmpfs of `size` (5 MiB unless told) mounted over a temporary folder for the test's life.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size = "5m") : root_(scratch.path("small-disk")) {
    fs::create_directories(root_);
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const fs::path& root() const { return root_; }
  uintmax_t free_bytes() const {
    struct statvfs volume {};
    ::statvfs(root_.c_str(), &volume);
    return uintmax_t(volume.f_bavail) * volume.f_frsize;
  }
  // Fills the disk but for `left` bytes.
  void fill_leaving(uintmax_t left) const {
    const fs::path filler = root_ / "filler.bin";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(64 * 1024, 'f');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
    out.close();
    std::error_code ignored;
    fs::resize_file(filler, fs::file_size(filler) > left ? fs::file_size(filler) - left : 0, ignored);
  }

 private:
  testing::TempHome scratch;
  fs::path root_;
  bool mounted_ = false;
};

uintmax_t log_size(const fs::path& db_path) {
  std::error_code none;
  const uintmax_t size = fs::file_size(db_path.string() + "-wal", none);
  return none ? 0 : size;
}

TEST(FullDisk, TheLogStaysSmallAndEverythingCanBeUndoneWithLittleSpaceLeft) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const fs::path home = disk.root() / "home";
  const fs::path db_path = disk.root() / "quorvel.db";
  std::vector<fs::path> files;
  for (int n = 0; n < 60; ++n) {
    files.push_back(home / "Downloads" / ("northwind-" + std::to_string(n) + ".txt"));
    fs::create_directories(files.back().parent_path());
    std::ofstream(files.back()) << "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-" << n
                                << "\nInvoice date: 12 March 2024\nTotal due: EUR 480.00\nPayment due within 30 days.\n";
    fs::last_write_time(files.back(), fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  auto db = open_database(db_path);
  ASSERT_TRUE(db.ok()) << db.error().message;
  Settings settings = default_settings(home);
  settings.onboarded = true;
  testing::FakeClock clock(std::time(nullptr) + 3600);
  OrganizeRunOptions options{clock};
  options.may_apply = true;
  auto run = run_organize_pass(*db, settings, home, options);
  ASSERT_TRUE(run.ok()) << run.error().message;
  std::vector<std::string> sessions;
  ASSERT_TRUE(db->for_each_row("SELECT DISTINCT session_id FROM actions", [&](const Statement& row) {
    sessions.push_back(row.text(0));
  }));
  ASSERT_FALSE(sessions.empty()) << "nothing was moved, so nothing tests the undo";
  EXPECT_LE(log_size(db_path), kMiB) << "the log keeps its space after the run";

  disk.fill_leaving(kMiB);
  ASSERT_LE(disk.free_bytes(), 2 * kMiB);
  for (const auto& session : sessions) {
    auto undone = undo_history_session(*db, session, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}});
    ASSERT_TRUE(undone.ok()) << undone.error().message;
    EXPECT_TRUE(undone->failed.empty());
  }
  int64_t active = -1;
  ASSERT_TRUE(db->for_each_row("SELECT COUNT(*) FROM actions WHERE reverted_at IS NULL",
                               [&](const Statement& row) { active = row.integer(0); }));
  EXPECT_EQ(active, 0);
  for (const auto& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_LE(log_size(db_path), kMiB);
}

// A batch of writes lets the log grow past its usual bound only while the disk holding the database
// has ample room: not on a nearly full disk, and no longer once the room runs out midway.
TEST(FullDisk, ABatchLetsTheLogGrowOnlyWhileTheDiskHasAmpleRoom) {
  struct Case {
    const char* name;
    const char* size;
    bool fills_midway;
    bool log_grows;
  };
  for (const Case& c : {Case{"a nearly full disk", "5m", false, false}, Case{"ample room", "1g", false, true},
                        Case{"room running out midway", "300m", true, false}}) {
    SCOPED_TRACE(c.name);
    SmallDisk disk(c.size);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const fs::path db_path = disk.root() / "quorvel.db";
    auto db = open_database(db_path);
    ASSERT_TRUE(db.ok()) << db.error().message;
    ASSERT_TRUE(db->exec("CREATE TABLE filler(data BLOB)"));
    uintmax_t largest = 0;  // the log's largest size once the disk has the room it keeps
    {
      BatchLog log(*db);
      for (int n = 0; n < 160; ++n) {
        if (c.fills_midway && n == 80) disk.fill_leaving(8 * kMiB);
        log.check_room();
        ASSERT_TRUE(db->execute("INSERT INTO filler VALUES (zeroblob(16384))").ok());
        if (!c.fills_midway || n >= 80) largest = std::max(largest, log_size(db_path));
      }
    }
    EXPECT_EQ(largest > kMiB, c.log_grows) << "largest log during the batch: " << largest;
    EXPECT_LE(log_size(db_path), kMiB) << "the log keeps its space after the batch";
  }
}

}  // namespace
}  // namespace quorvel
