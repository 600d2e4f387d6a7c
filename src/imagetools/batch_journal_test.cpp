// Crash safety of the image batch: "replace" batches and their undo, in a child killed with
// SIGKILL at random moments, leave every original once (in its place, or in the archive with its
// record), every written result with its record and no half-written file; undoing everything
// brings every original back byte for byte.
#include "imagetools/batch_journal.h"

#include <gtest/gtest.h>

#include "util/home_path.h"

#include <random>
#include <set>

#include "app/db/database.h"
#include "engine/start_settle/interrupted_operations.h"
#include "engine/undo/undo_history.h"
#include "imagetools/image_batch.h"
#include "imagetools/test_images.h"
#include "support/fake_clock.h"
#include "support/killed_child.h"
#include "support/test_database.h"
#include "support/engine/undo_everything.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class KilledWhileProcessingImages : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path archive() const { return fixture.home().path("Documents/Quorvel Archive"); }

  // Photos of their own bytes (each of its own size).
  std::vector<std::string> add_photos(int first, int count) {
    std::vector<std::string> paths;
    for (int n = first; n < first + count; ++n) {
      const std::string key = std::to_string(n);
      contents[key] = encode_jpeg(testing::patterned_raster(uint32_t(100 + n % 50), uint32_t(60 + n / 50), 3), 90).value();
      const fs::path file = fixture.home().path("Pictures/photo-" + key + ".jpg");
      testing::write_bytes(file, contents[key]);
      origin[key] = file;
      paths.push_back(file.string());
    }
    return paths;
  }
  static Job replace_job(std::vector<std::string> paths) {
    Job job;
    job.paths = std::move(paths);
    job.format = ImageFormat::jpeg;
    job.resize = Resize{Resize::Mode::width, 80, 0, 0};
    job.quality = 80;
    job.onlySmaller = false;
    job.output.kind = Output::Kind::replace;
    return job;
  }

  // Children: each opens its own connection, as another run of the program would.
  int process_in_child(const std::vector<std::string>& paths) const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    AppState state(std::move(*own), default_settings(fixture.home().home()));
    const BatchSeams seams{clock, HeifConverter{}, {}};
    return process_images(state, replace_job(paths), fixture.home().home(), seams).ok() ? 0 : 1;
  }
  int undo_in_child() const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    return undo_everything(*own).ok() ? 0 : 1;
  }
  Status undo_everything(const Database& on) const {
    return testing::undo_every_session(on, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}});
  }
  size_t archived() const {
    std::error_code none;
    size_t count = 0;
    for (fs::recursive_directory_iterator it(archive(), none), end; it != end; it.increment(none)) count += 1;
    return count;
  }
  std::vector<std::string> texts(const std::string& sql) const { return fixture.texts(sql); }

  // What must hold after every restart (see the top of the file).
  void expect_sound(const std::string& when) const {
    const auto found = testing::files_by_content(fixture.home().home(), contents);
    std::map<std::string, std::string> archived_at;  // original → where the archive holds it
    (void)db().for_each_row("SELECT src, dst FROM actions WHERE kind = 'archive' AND reverted_at IS NULL",
                            [&](const Statement& row) { archived_at[row.text(0)] = row.text(1); });
    for (const auto& [key, src] : origin) {
      const auto at = found.find(key);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << when << ": original " << key << " is not there once";
      const fs::path now = at->second.front();
      const auto record = archived_at.find(src.string());
      if (now == src) {
        EXPECT_TRUE(record == archived_at.end()) << when << ": " << key << " is back but its archiving is not undone";
      } else {
        ASSERT_TRUE(record != archived_at.end()) << when << ": no record for " << now;
        EXPECT_EQ(record->second, now.string()) << when;
      }
    }
    for (const std::string& output : texts("SELECT dst FROM actions WHERE kind = 'image_output' AND reverted_at IS NULL")) {
      EXPECT_TRUE(fs::exists(output)) << when << ": recorded result missing: " << output;
    }
    for (const auto& entry : fs::recursive_directory_iterator(fixture.home().home())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".quorvel-"))
          << when << ": half-written file left: " << entry.path();
    }
    const auto unrecorded = texts(
        "SELECT 1 FROM sessions s WHERE kind = 'images' AND NOT EXISTS (SELECT 1 FROM actions a WHERE a.session_id = s.id)");
    EXPECT_TRUE(unrecorded.empty()) << when << ": an image session without actions";
    EXPECT_TRUE(texts("SELECT id FROM file_intents").empty()) << when;
  }
  // Every file in Pictures is an original in its place or a recorded result.
  void expect_every_result_recorded(const std::string& when) const {
    const auto outputs = texts("SELECT dst FROM actions WHERE kind = 'image_output' AND reverted_at IS NULL");
    const std::set<std::string> recorded(outputs.begin(), outputs.end());
    std::set<std::string> originals;
    for (const auto& [key, src] : origin) originals.insert(src.string());
    for (const auto& entry : fs::directory_iterator(fixture.home().path("Pictures"))) {
      const std::string path = entry.path().string();
      const bool original_in_place = originals.count(path) && testing::read_text_file(path) ==
                                                                   contents.at(entry.path().stem().string().substr(6));
      EXPECT_TRUE(original_in_place || recorded.count(path)) << when << ": unrecorded file " << path;
    }
  }

  testing::TestDatabase fixture;
  testing::FakeClock clock{1'797'292'800};  // 2026-12-15
  std::map<std::string, std::string> contents;
  std::map<std::string, fs::path> origin;
};

TEST_F(KilledWhileProcessingImages, EveryOriginalAndResultKeepsItsRecordAndUndoRestoresEveryOriginal) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> moment_us(0, 30'000);
  int batch_kills = 0;
  int undo_kills = 0;
  for (int round = 1; (batch_kills < 12 || undo_kills < 12) && round <= 60; ++round) {
    const auto paths = add_photos(round * 100, 10);
    const size_t before = archived();
    batch_kills += testing::run_and_kill([&] { return process_in_child(paths); }, [&] { return archived() > before; },
                                         std::chrono::microseconds(moment_us(random)))
                       ? 1
                       : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());  // as start-up does
    expect_sound("batch round " + std::to_string(round));
    expect_every_result_recorded("batch round " + std::to_string(round));
    if (round % 2 == 0) continue;  // some rounds stay processed for a later undo
    // A result in its original's place is gone only for a moment; an original leaving the archive
    // shows the undo began.
    const size_t processed = archived();
    undo_kills += testing::run_and_kill([&] { return undo_in_child(); }, [&] { return archived() < processed; },
                                        std::chrono::microseconds(moment_us(random) / 4))
                      ? 1
                      : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
    expect_sound("undo round " + std::to_string(round));
  }
  EXPECT_GE(batch_kills, 10);
  EXPECT_GE(undo_kills, 10);

  ASSERT_TRUE(undo_everything(db()).ok());
  for (const auto& [key, src] : origin) {
    EXPECT_EQ(testing::read_text_file(src), contents.at(key)) << "original " << key;
  }
}

}  // namespace
}  // namespace quorvel
