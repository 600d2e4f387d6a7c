// A move to another file system cut short: the settle removes the copies it made beside a source
// still in place, records the finished copy of a source that went, and touches nothing of the
// user's; and a program killed at random moments while it moves files to another drive loses,
// doubles and leaves unrecorded nothing, and undo brings every byte back.
#include "engine/ledger/interrupted_copy.h"

#include <gtest/gtest.h>

#include "util/home_path.h"
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "app/db/database.h"
#include "engine/apply/apply_proposals.h"
#include "engine/fsops/temporary_copy.h"
#include "engine/start_settle/interrupted_operations.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/ledger.h"
#include "engine/store/proposal_store.h"
#include "engine/undo/undo_history.h"
#include "support/fake_clock.h"
#include "support/fake_trash.h"
#include "support/killed_child.h"
#include "support/private_tmpfs.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path made(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

// What a kill can leave in the destination folder, besides the source or without it.
enum class Left { partial_copy, finished_copy, copy_under_both_names, users_identical_file, users_file_same_size };

class InterruptedCopy : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path path(std::string_view relative) const { return fixture.home().path(relative); }

  // What a copy to the folder made at `left`'s stage, under `name` once finished.
  void leave(Left left, const fs::path& source, const fs::path& folder) const {
    fs::create_directories(folder);
    const fs::path copy = copy_to_temporary(source, folder).value();  // keeps the source's times
    switch (left) {
      case Left::partial_copy:
        fs::resize_file(copy, 3);
        break;
      case Left::finished_copy:
        fs::rename(copy, folder / source.filename());
        break;
      case Left::copy_under_both_names:
        fs::create_hard_link(copy, folder / source.filename());
        break;
      case Left::users_identical_file:  // the same bytes, but not from this move: its own time
        fs::rename(copy, folder / source.filename());
        fs::last_write_time(folder / source.filename(), fs::file_time_type::clock::now() - 48h);
        break;
      case Left::users_file_same_size:
        fs::remove(copy);
        fixture.home().write(fs::relative(folder / source.filename(), fixture.home().home()).string(), "other bytes");
        break;
    }
  }
  std::vector<std::string> names_in(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return {names.begin(), names.end()};
  }

  testing::TestDatabase fixture;
  testing::PrivateTmpfs drive{made(fixture.home().path("Drive"))};  // copies are made only across file systems
  testing::FakeClock clock{1'800'000'000};
  testing::FakeTrash trash{fixture.home().path("trash")};
};

TEST_F(InterruptedCopy, EachStateACopyCanBeCutInIsSettled) {
  if (!drive.mounted()) GTEST_SKIP() << drive.why();
  const struct {
    const char* what;
    Left left;
    bool source_went;
    std::vector<std::string> names_left;  // in the destination folder
    bool recorded;
  } cases[] = {
      {"a partial copy beside its source", Left::partial_copy, false, {}, false},
      {"a finished copy beside its source", Left::finished_copy, false, {}, false},
      {"a finished copy still under its temporary name too", Left::copy_under_both_names, false, {}, false},
      {"the finished copy of a source that went", Left::finished_copy, true, {"bill.pdf"}, true},
      // Not made by the move: the same bytes with their own time, or the same size.
      {"an identical file of the user", Left::users_identical_file, false, {"bill.pdf"}, false},
      {"a file of the user of the same size", Left::users_file_same_size, true, {"bill.pdf"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = path(std::string("Drive/") + c.what);
    const fs::path source = fixture.home().write(std::string("Downloads/") + c.what + "/bill.pdf", "bill bytes!");
    const std::string session = create_session(db(), SessionKind::images, "Converted 1 image", clock).value();
    FileIntent intent;
    intent.action.session_id = session;
    intent.action.kind = ActionKind::archive;
    intent.action.src = source.string();
    intent.item = source.string();
    intent.folder = folder.string();
    ASSERT_TRUE(identify_item(intent));
    ASSERT_TRUE(record_file_intent(db(), intent).ok());
    leave(c.left, source, folder);
    if (c.source_went) fs::remove(source);

    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok());
    EXPECT_EQ(names_in(folder), c.names_left);
    EXPECT_EQ(fs::exists(source), !c.source_went);
    const auto recorded = fixture.texts("SELECT src || ' > ' || dst FROM actions");
    const std::string move = source.string() + " > " + (folder / "bill.pdf").string();
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), move), c.recorded ? 1 : 0);
    EXPECT_TRUE(list_file_intents(db())->empty());
  }
}

// ---- The program killed at random moments while it moves files to another drive ----


// Bytes of their own for each file, large enough that a kill falls in a copy.
std::string file_bytes(const std::string& key) {
  std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(key)));
  std::string bytes(3 * 1024 * 1024, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return key + bytes;
}

class KilledWhileMovingToAnotherDrive : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path destination() const { return fixture.home().path("Drive/Invoices"); }

  // A pending proposal to move the file into the other drive's folder.
  std::string stored_proposal(const std::string& key) {
    contents[key] = file_bytes(key);
    origin[key] = fixture.home().write("Downloads/" + key + ".pdf", contents[key]);
    Proposal p;
    p.id = new_uuid_v4();
    p.src = origin[key].string();
    p.name = key + ".pdf";
    p.dest_dir = destination().string();
    p.category = "Invoice";
    p.file_kind = FileKind::Document;
    p.confidence = 90;
    p.size = static_cast<int64_t>(contents[key].size());
    p.created_at = 1;
    p.pref_key = "invoice|";
    EXPECT_TRUE(insert_proposal(db(), p).ok());
    return p.id;
  }
  // As the user approving them would, in a child with its own connection.
  int approve_in_child(const std::vector<std::string>& ids) const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    testing::FakeClock child_clock(clock.now_unix());
    return apply_proposals(*own, default_settings(fixture.home().home()), fixture.home().home(), ids,
                           {SessionKind::review, "Approved", Approval::item_by_item}, child_clock)
                   .ok()
               ? 0
               : 1;
  }
  // Something of a copy, or a file of `round`, in the folder.
  bool copy_begun(const fs::path& folder, const std::string& round) const {
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(folder, none)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".quorvel-") || name.starts_with(round + "-")) return true;
    }
    return false;
  }
  // A copy (finished or not) beside a file still in its place: what the settle must clean.
  bool copy_beside_a_source() const {
    for (const auto& [key, copies] : testing::files_by_content(fixture.home().home(), contents)) {
      if (copies.size() > 1) return true;
    }
    for (const fs::path& folder : {destination(), fixture.home().path("Downloads")}) {
      std::error_code none;
      for (const auto& entry : fs::directory_iterator(folder, none)) {
        if (entry.path().filename().string().starts_with(".quorvel-")) return true;
      }
    }
    return false;
  }
  // The newest session's undo, in a child with its own connection.
  int undo_in_child(const std::string& session) const {
    auto own = open_database(fixture.db_path());
    if (!own) return 2;
    return undo_history_session(*own, session, UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok() ? 0 : 1;
  }

  // After every settle: each file once, in its place with no move recorded away from it or
  // elsewhere with its move recorded, and no copy or journal left.
  void expect_sound(const std::string& when) const {
    const auto found = testing::files_by_content(fixture.home().home(), contents);
    const auto moves = fixture.texts("SELECT src || '>' || dst FROM actions WHERE reverted_at IS NULL");
    const std::set<std::string> recorded(moves.begin(), moves.end());
    for (const auto& [key, place] : origin) {
      const auto at = found.find(key);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << when << ": file " << key << " is not there once";
      const fs::path now = at->second.front();
      if (now == place) {
        EXPECT_FALSE(recorded.count(place.string() + ">" + (destination() / place.filename()).string()))
            << when << ": " << place << " is back but its move is not undone";
      } else {
        EXPECT_TRUE(recorded.count(place.string() + ">" + now.string())) << when << ": no action for " << now;
      }
    }
    for (const fs::path& folder : {destination(), fixture.home().path("Downloads")}) {
      std::error_code none;
      for (const auto& entry : fs::directory_iterator(folder, none)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".quorvel-")) << when << ": left " << entry.path();
      }
    }
    EXPECT_TRUE(list_file_intents(db())->empty()) << when;
  }
  void undo_everything(const std::string& when) const {
    for (const std::string& session : fixture.texts("SELECT DISTINCT session_id FROM actions WHERE reverted_at IS NULL")) {
      auto undone = undo_history_session(db(), session, UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}});
      ASSERT_TRUE(undone.ok()) << when << ": " << undone.error().message;
    }
    const auto found = testing::files_by_content(fixture.home().home(), contents);
    for (const auto& [key, place] : origin) {
      ASSERT_TRUE(found.count(key)) << when << ": file " << key << " is lost";
      EXPECT_EQ(found.at(key), std::vector<fs::path>{place}) << when << ": file " << key;
    }
  }

  // Rounds of three files: `kill` runs the work on them in a child and kills it at `moment` after
  // its first copy began (true when the kill came first); then the settle, as start-up does, the
  // checks, and the undo of everything. Until enough kills fell while a copy stood beside its source.
  using Kill = std::function<bool(const std::string& round, const std::vector<std::string>& ids,
                                  std::chrono::microseconds moment)>;
  void kill_in_rounds(unsigned seed, const Kill& kill) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment_us(0, 12'000);
    int kills = 0;
    int copies_cut_short = 0;
    for (int round = 1; (kills < 12 || copies_cut_short < 3) && round <= 60; ++round) {
      const std::string key = std::to_string(round);
      std::vector<std::string> ids;
      for (int n = 0; n < 3; ++n) ids.push_back(stored_proposal(key + "-" + std::to_string(n)));
      const bool killed = kill(key, ids, std::chrono::microseconds(moment_us(random)));
      kills += killed ? 1 : 0;
      copies_cut_short += killed && copy_beside_a_source() ? 1 : 0;
      ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}}).ok());
      expect_sound("round " + key);
      undo_everything("round " + key);  // the drive holds one round's files at a time
      if (HasFailure()) return;
    }
    EXPECT_GE(kills, 10);
    EXPECT_GE(copies_cut_short, 1) << "no kill fell while a copy stood beside its source";
  }

  testing::TestDatabase fixture;
  testing::PrivateTmpfs drive{made(fixture.home().path("Drive"))};
  testing::FakeClock clock{std::time(nullptr) + 3600};  // every file written by the test has settled
  testing::FakeTrash trash{fixture.home().path("trash")};
  std::map<std::string, std::string> contents;
  std::map<std::string, fs::path> origin;
};

TEST_F(KilledWhileMovingToAnotherDrive, NothingIsLostDoubledOrUnrecordedAndUndoRestoresEveryByte) {
  if (!drive.mounted()) GTEST_SKIP() << drive.why();
  kill_in_rounds(20261217, [&](const std::string& round, const std::vector<std::string>& ids, auto moment) {
    return testing::run_and_kill([&] { return approve_in_child(ids); }, [&] { return copy_begun(destination(), round); },
                                 moment);
  });
}

TEST_F(KilledWhileMovingToAnotherDrive, AnUndoFromTheDriveKilledMidCopyLosesDoublesAndMisrecordsNothing) {
  if (!drive.mounted()) GTEST_SKIP() << drive.why();
  kill_in_rounds(20261218, [&](const std::string& round, const std::vector<std::string>& ids, auto moment) {
    auto approved = apply_proposals(db(), default_settings(fixture.home().home()), fixture.home().home(), ids,
                                    {SessionKind::review, "Approved", Approval::item_by_item}, clock);
    EXPECT_TRUE(approved.ok() && approved->done == ids.size()) << "round " << round;
    if (!approved.ok() || !approved->session_id) return false;
    return testing::run_and_kill([&] { return undo_in_child(*approved->session_id); },
                                 [&] { return copy_begun(fixture.home().path("Downloads"), round); }, moment);
  });
}

}  // namespace
}  // namespace quorvel
