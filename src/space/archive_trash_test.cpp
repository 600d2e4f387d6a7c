// Emptying the archive into the Trash: every entry goes, nothing is recorded, and a clearing killed
// with SIGKILL at random moments, then settled as start-up settles, loses nothing and leaves no
// Trash record without its item.
#include "space/archive_trash.h"

#include <gtest/gtest.h>

#include "util/home_path.h"

#include <random>

#include "app/db/database.h"
#include "engine/start_settle/interrupted_operations.h"
#include "engine/ledger/intent_journal.h"
#include "support/fake_clock.h"
#include "support/killed_child.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class KilledWhileEmptyingTheArchive : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path archive() const { return fixture.home().path("Documents/Quorvel Archive"); }
  fs::path trash_dir() const { return fixture.home().path(".local/share/Trash"); }
  Settings settings() const {
    Settings s = default_settings(fixture.home().home());
    s.allowTrash = true;
    return s;
  }

  // Loose files and month folders of two files each, every file with bytes of its own.
  void fill_archive(int round) {
    for (int n = 0; n < 20; ++n) {
      const std::string key = std::to_string(round) + "-" + std::to_string(n);
      const bool folder = n % 4 == 0;
      for (int part = 0; part < (folder ? 2 : 1); ++part) {
        const std::string file_key = key + "." + std::to_string(part);
        const std::string relative = (folder ? "month-" + key + "/" : "") + "file-" + file_key + ".bin";
        contents[file_key] = "archived " + file_key + " " + std::string(512 + n, 'x');
        origin[file_key] = fixture.home().write("Documents/Quorvel Archive/" + relative, contents[file_key]);
      }
    }
  }

  // A child, as another run of the program: its own connection, the real Trash.
  int empty_in_child() const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    return trash_archive_contents(*own, settings(), fixture.home().home(), trash).ok() ? 0 : 1;
  }
  bool any_moved() const {
    return std::any_of(origin.begin(), origin.end(), [](const auto& file) { return !fs::exists(file.second); });
  }

  // After every restart: each file once, in the archive or in the Trash; every item in the Trash
  // with its record and every record with its item; nothing recorded, nothing left journalled.
  void expect_sound(const std::string& when) const {
    const auto found = testing::files_by_content(fixture.home().home(), contents);
    for (const auto& [key, place] : origin) {
      const auto at = found.find(key);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << when << ": file " << key << " is not there once";
      const fs::path now = at->second.front();
      EXPECT_TRUE(now == place || now.string().starts_with((trash_dir() / "files/").string())) << when << ": " << now;
    }
    EXPECT_EQ(testing::trash_records_without_items(trash_dir()), std::vector<fs::path>{}) << when;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(trash_dir() / "files", none)) {
      EXPECT_TRUE(fs::exists(trash_dir() / "info" / (entry.path().filename().string() + ".trashinfo")))
          << when << ": item in the Trash without its record: " << entry.path();
    }
    EXPECT_TRUE(list_file_intents(db())->empty()) << when;
    EXPECT_TRUE(fixture.texts("SELECT id FROM actions").empty()) << when;
    EXPECT_TRUE(fixture.texts("SELECT id FROM sessions").empty()) << when;
  }

  testing::TestDatabase fixture;
  testing::FakeClock clock{1'800'000'000};
  FreedesktopTrash trash{fixture.home().path(".local/share/Trash"), clock};
  std::map<std::string, std::string> contents;
  std::map<std::string, fs::path> origin;
};

TEST_F(KilledWhileEmptyingTheArchive, NothingIsLostAndNoTrashRecordIsLeftWithoutItsItem) {
  std::mt19937 random(20270113);
  std::uniform_int_distribution<int> moment_us(0, 8'000);
  int kills = 0;
  for (int round = 1; kills < 12 && round <= 60; ++round) {
    fill_archive(round);
    kills += testing::run_and_kill([&] { return empty_in_child(); }, [&] { return any_moved(); },
                                   std::chrono::microseconds(moment_us(random)))
                 ? 1
                 : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok());  // as start-up does
    expect_sound("round " + std::to_string(round));
  }
  EXPECT_GE(kills, 10);

  // A clearing that runs to its end takes what a killed one left.
  const auto outcome = trash_archive_contents(db(), settings(), fixture.home().home(), trash);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->moved, outcome->tried);
  EXPECT_TRUE(fs::is_empty(archive()));
  expect_sound("after a full clearing");
}

}  // namespace
}  // namespace quorvel
