// Crash safety of applying: the journal settles a move without its record, and a program killed
// at random moments while organising loses no file and leaves every move undoable.
#include "engine/start_settle/interrupted_operations.h"

#include <gtest/gtest.h>

#include "util/home_path.h"
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "app/db/database.h"
#include "engine/apply/apply_proposals.h"
#include "engine/apply/proposal_intent.h"
#include "engine/index/file_index.h"
#include "engine/run/organize_run.h"
#include "engine/store/proposal_store.h"
#include "engine/undo/undo_history.h"
#include "platform/quitting.h"
#include "support/fake_clock.h"
#include "support/killed_child.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives each test its own database and home folder, with helpers that put a file, its proposal and
// its journal entry in place.
class InterruptedMoves : public ::testing::Test {
 protected:
  const Database& db() const { return fixture.db(); }
  fs::path path(std::string_view relative) const { return fixture.home().path(relative); }

  // Keeps disk and database in step: the file really holds the seven bytes of "receipt" that size
  // claims, and it gets an index row so a test can see whether a move carries that row along.
  Proposal stored_proposal(std::string_view relative, std::string_view dest) const {
    Proposal p;
    p.id = new_uuid_v4();
    p.src = fixture.home().write(relative, "receipt").string();
    p.name = fs::path(p.src).filename().string();
    p.dest_dir = path(dest).string();
    p.category = "Receipt";
    p.file_kind = FileKind::Document;
    p.confidence = 90;
    p.size = 7;
    p.created_at = 1;
    p.pref_key = "receipt|";
    EXPECT_TRUE(insert_proposal(db(), p).ok());
    FileIndexRecord indexed;
    indexed.path = p.src;
    indexed.name = p.name;
    EXPECT_TRUE(record_file(db(), indexed).ok());
    return p;
  }
  // Takes the item's identity from the disk, so it must run while the file is still at its source.
  void journal(const Proposal& p, const std::string& session) const {
    FileIntent intent = proposal_move_intent(p, session, std::nullopt);
    ASSERT_TRUE(identify_item(intent));
    ASSERT_TRUE(record_file_intent(db(), intent).ok());
  }
  std::vector<std::string> texts(const std::string& sql) const { return fixture.texts(sql); }

  testing::TestDatabase fixture;
  testing::FakeClock clock{std::time(nullptr) + 3600};  // every file written by a test has settled
};

TEST_F(InterruptedMoves, StartUpSettlesWhatACrashLeft) {
  const std::string session = *create_session(db(), SessionKind::automatic, "Organized automatically", clock);
  // One file for each state a crash can leave: still at its source, moved without a record, and
  // gone from both places.
  const Proposal stayed = stored_proposal("Downloads/stayed.txt", "Documents/Receipts");
  const Proposal moved = stored_proposal("Downloads/moved.txt", "Documents/Receipts");
  const Proposal vanished = stored_proposal("Downloads/vanished.txt", "Documents/Receipts");
  // Written within one clock tick, as files often are: the same size and time is no proof of a copy.
  fs::last_write_time(vanished.src, fs::last_write_time(moved.src));
  for (const Proposal* p : {&stayed, &moved, &vanished}) journal(*p, session);
  // Killed after the rename (to a numbered name, as when the name was taken) but before its record.
  fs::create_directories(path("Documents/Receipts"));
  // A rename keeps the inode, so the file can be recognised although its name no longer matches
  // the proposal's.
  fs::rename(moved.src, path("Documents/Receipts/moved 2.txt"));
  fs::remove(vanished.src);

  ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
  const std::string landed = path("Documents/Receipts/moved 2.txt").string();
  // Exactly one action is expected. A second row would mean that the unmoved or the vanished file
  // had been taken for a moved one.
  EXPECT_EQ(texts("SELECT proposal_id || ' ' || src || ' ' || dst FROM actions"),
            std::vector<std::string>{moved.id + " " + moved.src + " " + landed});
  // The condition matches both the old and the new row, so an index row left behind at the source
  // fails the test as well.
  EXPECT_EQ(texts("SELECT path FROM files WHERE name = 'moved.txt' OR path LIKE '%moved 2.txt'"),
            std::vector<std::string>{landed});
  EXPECT_EQ(get_proposal(db(), moved.id)->value().status, ProposalStatus::done);
  EXPECT_EQ(get_proposal(db(), stayed.id)->value().status, ProposalStatus::pending);
  // The intents of the unmoved and the vanished file must go too, or they would be settled again
  // at the next start.
  EXPECT_TRUE(list_file_intents(db())->empty());

  // The settled move undoes like any other.
  auto undone = undo_history_session(db(), session, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}});
  ASSERT_TRUE(undone.ok()) << undone.error().message;
  EXPECT_EQ(undone->restored, 1u);
  EXPECT_TRUE(fs::exists(moved.src));
}

TEST_F(InterruptedMoves, ANameThatIsNotUtf8KeepsItsBytesWhenMovedAndUndone) {
  // The byte E9 followed by a space is not valid UTF-8, so any conversion to text on the way would
  // change the name.
  const std::string raw = "caf\xE9 receipt.txt";
  const Proposal p = stored_proposal("Downloads/" + raw, "Documents/Receipts");
  auto outcome = apply_proposals(db(), default_settings(fixture.home().home()), fixture.home().home(), {p.id},
                                 {SessionKind::review, "Approved", Approval::item_by_item}, clock);
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  ASSERT_EQ(outcome->done, 1u);
  EXPECT_TRUE(fs::exists(path("Documents/Receipts/" + raw)));
  // EF BF BD encodes the replacement character. A file under this name would show that a
  // cleaned-up display text had been used as the path.
  EXPECT_FALSE(fs::exists(path("Documents/Receipts/caf\xEF\xBF\xBD receipt.txt")));
  EXPECT_TRUE(list_file_intents(db())->empty());

  auto undone = undo_history_session(db(), *outcome->session_id, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}});
  ASSERT_TRUE(undone.ok()) << undone.error().message;
  EXPECT_EQ(undone->restored, 1u);
  EXPECT_TRUE(fs::exists(p.src));
}

TEST_F(InterruptedMoves, AQuittingProgramStartsNoFurtherMove) {
  const Proposal first = stored_proposal("Downloads/first.txt", "Documents/Receipts");
  begin_quitting();
  auto outcome = apply_proposals(db(), default_settings(fixture.home().home()), fixture.home().home(), {first.id},
                                 {SessionKind::review, "Approved", Approval::item_by_item}, clock);
  // Reset before the first assertion, because a failing ASSERT leaves the test at once and the
  // quitting state would then reach later tests.
  reset_quitting();
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome->done, 0u);
  EXPECT_TRUE(fs::exists(first.src));
}

// ---- The program killed at random moments while it organises ----

const char* const kInvoiceText =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-{n}\nInvoice date: 12 March 2024\n"
    "Bill To:\nJane Doe\n12 Elm Street\nDescription: Consulting services\nSubtotal: 400.00\nVAT: 80.00\n"
    "Total due: EUR 480.00\nPayment due within 30 days.\nmarker-{n}-end\n";

// Fills in every {n}, which is three characters long. For 7 the text contains INV-2024-7 and
// marker-7-end; digits never form a new {n}, so the loop ends.
std::string invoice_text(int n) {
  std::string text = kInvoiceText;
  for (size_t at; (at = text.find("{n}")) != std::string::npos;) text.replace(at, 3, std::to_string(n));
  return text;
}

// Where each marked file is now, by its number; a number found twice is recorded as -1 paths.
std::map<int, std::vector<fs::path>> marked_files(const fs::path& home) {
  std::map<int, std::vector<fs::path>> found;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    // Files are told apart by their text and not by their names, as organising may rename them.
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("marker-");
    // Skips the seven characters of "marker-"; stoi then stops at the next hyphen, so
    // marker-41-end gives 41. All paths with the same number are collected, which lets callers
    // notice copies.
    if (at != std::string::npos) found[std::stoi(text.substr(at + 7))].push_back(entry.path());
  }
  return found;
}

// Adds a child process that can be killed during an organising run, and remembers where each file
// started so that losses, copies and unrecorded moves can be detected after a restart.
class KilledWhileOrganising : public InterruptedMoves {
 protected:
  // One organising run in a child process, as the program's background loop would do it.
  [[noreturn]] void organise_in_child() const {
    // The child opens its own connection, since an SQLite connection must not be carried across a
    // fork.
    auto own = open_database(fixture.db_path());
    if (!own) _exit(2);
    Settings settings = default_settings(fixture.home().home());
    settings.onboarded = true;
    testing::FakeClock child_clock(clock.now_unix());
    OrganizeRunOptions options{child_clock};
    options.may_apply = true;
    // _exit skips the exit handlers and static destructors the child inherited from the test
    // program.
    _exit(run_organize_pass(*own, settings, fixture.home().home(), options).ok() ? 0 : 1);
  }
  void add_files(int first, int count) {
    for (int n = first; n < first + count; ++n) {
      const auto file = fixture.home().write("Downloads/northwind-" + std::to_string(n) + ".txt", invoice_text(n));
      // Two hours before the fake clock, which itself starts an hour ahead of real time, so the
      // files look long settled to the run.
      struct utimbuf times {static_cast<time_t>(clock.now_unix() - 7200), static_cast<time_t>(clock.now_unix() - 7200)};
      ::utime(file.c_str(), &times);
      origin[n] = file;
    }
  }
  // Runs the child and kills it `delay` after its first move (seen as a batch file leaving its
  // place), so the kill falls among the moves; true when it came before the run ended.
  bool run_and_kill(std::chrono::microseconds delay, const std::vector<fs::path>& batch) const {
    // Becomes true once any file of the batch has left its place. For an empty batch it stays
    // false, so the child is left to finish.
    auto moved = [&] { return std::any_of(batch.begin(), batch.end(), [](const fs::path& f) { return !fs::exists(f); }); };
    return testing::run_and_kill([this]() -> int { organise_in_child(); }, moved, delay);
  }
  // What must hold after every restart.
  void expect_sound(int round) const {
    // Compares three views after settling: the files on disk, the actions not yet reverted and the
    // index. Each file must exist exactly once, and one that has left its origin needs both an
    // action and an index row for its present path.
    const auto found = marked_files(fixture.home().home());
    const auto actions = texts("SELECT dst FROM actions WHERE reverted_at IS NULL");
    const std::set<std::string> recorded(actions.begin(), actions.end());
    const auto indexed_rows = texts("SELECT path FROM files");
    const std::set<std::string> indexed(indexed_rows.begin(), indexed_rows.end());
    for (const auto& [n, src] : origin) {
      const auto at = found.find(n);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << "round " << round << ": file " << n;
      const fs::path now = at->second.front();
      // A file that has not moved needs no action, so the two checks below do not apply to it.
      if (now == src) continue;
      EXPECT_TRUE(recorded.count(now.string())) << "round " << round << ": no action for " << now;
      EXPECT_TRUE(indexed.count(now.string())) << "round " << round << ": no index row for " << now;
    }
    EXPECT_TRUE(list_file_intents(db())->empty());
  }

  std::map<int, fs::path> origin;
};

TEST_F(KilledWhileOrganising, NoFileIsLostAndEveryMoveCanBeUndone) {
  add_files(0, 40);
  // With no batch to watch, no kill is triggered, and this run shows that organising does move
  // these files when left alone.
  ASSERT_FALSE(run_and_kill(60s, {}));  // an uninterrupted run
  ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
  expect_sound(0);
  ASSERT_FALSE(texts("SELECT id FROM actions").empty()) << "the run moved nothing, so no kill could test a move";

  // The fixed seed repeats the same series of delays, from 0 to 20 milliseconds after the first
  // move; where a kill lands still depends on the machine.
  std::mt19937 random(20240312);
  std::uniform_int_distribution<int> moment_us(0, 20'000);
  int kills = 0;
  // Tries until twelve kills have struck a running child, but for at most forty rounds, because a
  // run may finish before its kill.
  for (int round = 1; kills < 12 && round <= 40; ++round) {
    // Numbers never overlap between rounds: the first run used 0 to 39, round 1 uses 40 to 64 and
    // round 2 uses 80 to 104.
    const int first = round * 40;
    add_files(first, 25);
    std::vector<fs::path> batch;
    for (int n = first; n < first + 25; ++n) batch.push_back(origin.at(n));
    kills += run_and_kill(std::chrono::microseconds(moment_us(random)), batch) ? 1 : 0;
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());  // as start-up does
    expect_sound(round);
  }
  // Two fewer than the loop aims for, so a few runs that end too early do not fail the test.
  EXPECT_GE(kills, 10);

  for (const std::string& session : texts("SELECT DISTINCT session_id FROM actions WHERE reverted_at IS NULL")) {
    ASSERT_TRUE(undo_history_session(db(), session, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
  }
  const auto found = marked_files(fixture.home().home());
  for (const auto& [n, src] : origin) {
    // Comparing the whole list demands that the file is back at its origin and that no second copy
    // is left elsewhere.
    ASSERT_EQ(found.at(n), std::vector<fs::path>{src}) << "file " << n;
  }
}

// A move the settle records after a kill is undone whole: the folders it made go with it. The kill
// falls between the move and its record: once the move is journalled the test takes the write
// lock, so the child's record waits for it, and kills the child as soon as the file has moved.
TEST_F(InterruptedMoves, ASettledMoveKilledBeforeItsRecordTakesItsNewFoldersAlongWhenUndone) {
  std::vector<fs::path> made_folders;
  // Two cut-off moves are wanted, within at most twenty attempts, as a round may miss the gap.
  for (int round = 0; made_folders.size() < 2 && round < 20; ++round) {
    const std::string name = "receipt-" + std::to_string(round);
    // Both the folder named after the round and Paid inside it are new, so the move has to create
    // two levels that undoing must remove again.
    const Proposal p = stored_proposal("Downloads/" + name + ".txt", "Documents/Receipts/" + name + "/Paid");
    const auto apply_in_child = [&]() -> int {
      auto own = open_database(fixture.db_path());
      if (!own) return 2;
      testing::FakeClock child_clock(clock.now_unix());
      auto applied = apply_proposals(*own, default_settings(fixture.home().home()), fixture.home().home(), {p.id},
                                     {SessionKind::review, "Approved", Approval::item_by_item}, child_clock);
      return applied.ok() ? 0 : 1;
    };
    bool locked = false;
    const auto moved_unrecorded = [&] {
      // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. If it fails,
      // locked stays false and the next poll tries again.
      if (!locked && !texts("SELECT id FROM file_intents").empty()) locked = db().exec("BEGIN IMMEDIATE").ok();
      // Without the lock the child could still write its record, so a missing file alone does not
      // trigger the kill.
      return locked && !fs::exists(p.src);
    };
    testing::run_and_kill(apply_in_child, moved_unrecorded, 0us);
    if (locked) {
      // Releases the write lock, which settling needs for its own writes; the test wrote nothing
      // under it.
      ASSERT_TRUE(db().exec("ROLLBACK").ok());
    }
    // Must be worked out before settling, which adds the very action whose absence is tested. It
    // also excludes rounds where the child recorded its move before the lock was taken.
    const bool cut_off = !fs::exists(p.src) && texts("SELECT id FROM actions WHERE proposal_id = '" + p.id + "'").empty();
    ASSERT_TRUE(settle_interrupted_operations(db(), UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());  // as start-up does
    if (cut_off) made_folders.push_back(path("Documents/Receipts/" + name));
  }
  // A single cut-off move is enough to go on, although the loop tries for two.
  ASSERT_FALSE(made_folders.empty()) << "no kill fell between a move and its record";

  for (const std::string& session : texts("SELECT DISTINCT session_id FROM actions WHERE reverted_at IS NULL")) {
    ASSERT_TRUE(undo_history_session(db(), session, UndoSeams{Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
  }
  // Checks the topmost folder each cut-off move made, so a leftover Paid inside it would be
  // noticed as well.
  for (const fs::path& folder : made_folders) EXPECT_FALSE(fs::exists(folder)) << folder;
}

}  // namespace
}  // namespace quorvel
