// The disk-space commands through the real dispatcher and bridge, over a temporary home with
// thresholds in KiB, a kept scan of the test's own and the real freedesktop trash inside that home.
#include "commands/space_commands.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "commands/commands_test_fixture.h"
#include "engine/ledger/ledger.h"
#include "engine/undo/undo_history.h"
#include "support/fake_clock.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr uint64_t kKiB = 1024;

// Members are built in the order they stand: `seams` refers to `kept`, `trash` and `clock`, and
// `client` comes last because its initialiser registers the commands with `seams`. They are
// destroyed in reverse, so the bridge is gone before the seams its command bodies refer to. Keep
// new members that the seams need above `seams`.
class SpaceCommandsTest : public ::testing::Test {
 protected:
  const testing::TempHome& home() const { return fixture.database.home(); }
  // Writes exactly `kib` * 1024 bytes, so 24 gives 24576; the byte counts asserted below rest on
  // this.
  fs::path file(std::string_view relative, uint64_t kib) const { return home().write(relative, std::string(kib * kKiB, 'x')); }
  fs::path home_trash() const { return home().path(".local/share/Trash"); }

  // Both checks here let the test go on: a bad status is only recorded, and a body that isn't JSON
  // parses to a discarded value instead of throwing.
  ordered_json call(std::string_view command, std::string_view args = "{}") {
    const testing::HttpReply reply = client.invoke(command, args);
    EXPECT_EQ(reply.status, 200) << command << ": " << reply.body;
    return ordered_json::parse(reply.body, nullptr, false);
  }
  // Returns the body as it came, since errors are compared as plain text and not as JSON.
  std::string error_of(std::string_view command, std::string_view args = "{}") {
    const testing::HttpReply reply = client.invoke(command, args);
    EXPECT_NE(reply.status, 200) << command;
    return reply.body;
  }
  // A failed ASSERT leaves only this helper; the test is marked as failed but carries on with the
  // old settings.
  void change_settings(const std::function<void(Settings&)>& change) { ASSERT_TRUE(fixture.state.update_settings(change)); }
  static ordered_json paths_arg(const std::vector<std::string>& paths) { return {{"paths", paths}}; }

  const testing::LogFolder& logs = testing::LogFolder::shared();
  testing::AppFixture fixture;
  KeptScan kept;
  testing::FakeClock clock{1'800'000'000};
  FreedesktopTrash trash{home().path(".local/share/Trash"), clock};
  // With these thresholds a 24 KiB cache folder becomes a finding and a 12 KiB one does not, while
  // a 120 KiB file is listed in bigFiles. File sizes in the tests are chosen around that, so
  // change them together. The last member is an empty function until a test sets it.
  SpaceCommandSeams seams{kept, trash, clock, ScanThresholds{20 * kKiB, 100 * kKiB, 2'592'000, 8 * kKiB}, {}};
  testing::CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
  testing::BridgeClient client = start();

 private:
  // The bodies are registered before the bridge starts, and they hold `seams` by reference, so a
  // test may still change a seam between two calls.
  testing::BridgeClient start() {
    register_space_commands(commands.dispatcher(), fixture.app, seams);
    return commands.start();
  }
};

// ordered_json keeps insertion order, so comparing these lists checks the order of the fields as
// well as their names.
std::vector<std::string> keys_of(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST_F(SpaceCommandsTest, AScanAnswersItsReportAndSendsProgressOnlyWhileItRuns) {
  file("Downloads/movie.mkv", 120);
  file(".cache/app/blob.bin", 24);
  testing::EventReader events(client.port(), commands.key());

  const ordered_json report = call("storage_scan");
  EXPECT_EQ(keys_of(report), (std::vector<std::string>{"home", "homeBytes", "files", "findings", "bigFiles",
                                                       "notMeasured", "finishedAt", "seconds", "cancelled"}));
  EXPECT_EQ(report["home"], home().home().string());
  EXPECT_EQ(report["finishedAt"], 1'800'000'000);
  EXPECT_EQ(report["findings"].size(), 1u);
  EXPECT_EQ(keys_of(report["findings"][0]), (std::vector<std::string>{"path", "title", "detail", "group", "safety",
                                                                      "kind", "bytes", "items", "modified"}));
  ASSERT_EQ(report["bigFiles"].size(), 1u);
  EXPECT_EQ(report["bigFiles"][0]["kind"], "video");

  // A walk slowed to at least 1.2 s sends an event about every 300 ms: at least two, and never two
  // within 300 ms.
  std::string chain = "slow";
  // Gives "slow" and nine folders nested in it, ten in all; at 120 ms each that is the 1.2 s. They
  // are nested, not side by side, because a folder is only found once its parent has been listed,
  // so the delays add up.
  for (int i = 0; i < 9; ++i) chain += "/d";
  file(chain + "/f.bin", 4);
  // Used only for its delay: it returns false, so no listing fails. It is set between two scans,
  // when no walk is reading it.
  seams.listing_fails = [this](const fs::path& folder) {
    if (relative_inside(folder, home().path("slow"))) std::this_thread::sleep_for(120ms);
    return false;
  };
  // Length of the event text so far; cutting it off below keeps the first scan's events out of the
  // count.
  const size_t before_slow = testing::received_through_marker(events).size();
  const auto started = std::chrono::steady_clock::now();
  call("storage_scan");
  const auto took = std::chrono::steady_clock::now() - started;
  const std::string received = testing::received_through_marker(events).substr(before_slow);
  size_t count = 0;
  for (size_t at = received.find("quorvel://storage-progress"); at != std::string::npos;
       at = received.find("quorvel://storage-progress", at + 1)) {
    ++count;
  }
  EXPECT_GE(count, 2u);
  // The first event comes after 150 ms and each later one 300 ms after the last, so n events need
  // at least 150 + 300 * (n - 1) ms. For 1250 ms the division gives 4 and the limit is 5, while
  // about 4 are expected (at 150, 450, 750 and 1050 ms).
  EXPECT_LE(count, 1 + static_cast<size_t>(took / 300ms));
  EXPECT_NE(received.find(R"("payload":{"files":)"), std::string::npos) << received;

  // The scan stops its progress events before it answers: none follows the answer.
  const std::string after_answer = testing::received_through_marker(events).substr(before_slow + received.size());
  // The offset skips the first scan's text and all that was just counted, so a match here could
  // only be an event that arrived later.
  EXPECT_EQ(after_answer.find("storage-progress"), std::string::npos) << after_answer;
}

TEST_F(SpaceCommandsTest, OverviewCountsWhatIsStillInTheTrash) {
  ordered_json overview = call("storage_overview");
  EXPECT_EQ(keys_of(overview), (std::vector<std::string>{"disk", "report", "running", "inTrash"}));
  struct statvfs volume {};
  ASSERT_EQ(::statvfs(home().home().c_str(), &volume), 0);
  // statvfs counts f_blocks in units of f_frsize, not f_bsize, so the total has to be the product
  // of these two.
  EXPECT_EQ(overview["disk"]["total"], uint64_t{volume.f_frsize} * volume.f_blocks);
  EXPECT_EQ(overview["report"], nullptr);
  EXPECT_EQ(overview["running"], false);
  EXPECT_EQ(overview["inTrash"], (ordered_json{{"items", 0}, {"bytes", 0}}));

  {
    // The guard lives only in this block. The commands called after it run on another thread and
    // need the database, so holding it longer would leave them waiting.
    DbGuard db = fixture.state.lock_db();
    auto session = create_session(*db, SessionKind::trash, "Moved to the Trash", clock);
    ASSERT_TRUE(session.ok());
    struct Row {
      std::string dst;
      int64_t size;
    };
    const Row rows[] = {
        {file(".local/share/Trash/files/a", 4).string(), 100},
        {home().path(".local/share/Trash/files/emptied").string(), 200},  // emptied from the Trash since
        {file(".local/share/Trash/files/b", 4).string(), 0},              // counted, adds no bytes
        {"", 300},                                                         // where it went is unknown
    };
    // Only the first and third rows count: their `dst` is known and still exists. That makes 2
    // items and 100 + 0 bytes. The bytes come from the recorded size, not the disk, where each of
    // the two files holds 4096.
    for (const auto& row : rows) {
      NewAction action{*session, std::nullopt, ActionKind::trash, "/src", row.dst, "App cache", row.size, {}, std::nullopt};
      ASSERT_TRUE(record_action(*db, action, clock).ok());
    }
    // Its file does exist, so only the reverted_at set below keeps it out; otherwise the overview
    // would show 3 items and 150 bytes.
    NewAction undone{*session, std::nullopt, ActionKind::trash, "/src", file("undone", 4).string(), "App cache", 50, {}, std::nullopt};
    auto id = record_action(*db, undone, clock);
    ASSERT_TRUE(id.ok());
    ASSERT_TRUE(db->execute("UPDATE actions SET reverted_at = 1 WHERE id = ?1", *id).ok());
  }
  const ordered_json report = call("storage_scan");
  overview = call("storage_overview");
  EXPECT_EQ(overview["inTrash"], (ordered_json{{"items", 2}, {"bytes", 100}}));
  EXPECT_EQ(overview["report"], report);
}

TEST_F(SpaceCommandsTest, FolderCommandsMeanHomeWithoutAPath) {
  EXPECT_EQ(error_of("storage_folder"), "Scan your disk first.");
  file("Documents/a.txt", 12);
  call("storage_scan");
  const ordered_json absent = call("storage_folder");
  // A missing path and an explicit null both reach the body as no value, which stands for the
  // home.
  const ordered_json null_path = call("storage_folder", R"({"path":null})");
  ordered_json given = call("storage_folder", ordered_json{{"path", home().home().string()}}.dump());
  EXPECT_EQ(absent, null_path);
  EXPECT_EQ(given, absent);
  const auto& entries = absent["entries"];
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ordered_json& e) { return e["name"] == "Documents"; }));
  EXPECT_EQ(error_of("storage_folder", R"({"path":"/"})"), "That folder isn't part of the scan.");
}

// Settings and a scan that offer one item for each refusal, in the order they are checked.
TEST_F(SpaceCommandsTest, ClearingRefusesWhatIsNotSafeToMove) {
  // Even an empty list is refused, which shows that the setting is checked first and the presence
  // of a scan second, both before any path is looked at.
  EXPECT_EQ(error_of("storage_clear", R"({"paths":[]})"),
            "Moving things to the Trash is turned off. You can allow it in Preferences → Protection.");
  change_settings([&](Settings& s) {
    s.allowTrash = true;
    s.neverTouch = {"*.keep"};
    s.protectedPaths = {"~/Protected"};
    s.archiveDir = "~/Documents/Quorvel Archive";
    s.watched = {home().path("Downloads").string()};
  });
  EXPECT_EQ(error_of("storage_clear", R"({"paths":[]})"), "Scan your disk first.");
  EXPECT_NE(error_of("storage_clear"), "");  // paths is required

  const fs::path gone = file("Downloads/gone.bin", 120);
  const fs::path linked = file("Downloads/linked.bin", 120);
  const fs::path top = file("top.iso", 120);
  file("Media/Sub/movie.mkv", 120);
  const fs::path kept_file = file("Downloads/backup.keep", 120);
  const fs::path guarded = file("Protected/big.bin", 120);
  file(".cache/archived/blob.bin", 24);
  file(".cache/watching/blob.bin", 24);
  const fs::path grown = file("Downloads/grown.bin", 120);
  // Everything above exists before the scan so that it gets listed; the changes below come after
  // it, so that clearing has to notice them by itself.
  call("storage_scan");

  fs::remove(gone);
  fs::remove(linked);
  fs::create_symlink(top, linked);
  // The movie stays a regular file, but a folder on the way to it is now a link. Checking only the
  // last part of the path would miss this.
  fs::rename(home().path("Media/Sub"), home().path("Media/Real"));
  fs::create_directory_symlink(home().path("Media/Real"), home().path("Media/Sub"));
  // One byte more than was scanned, 122881 instead of 122880, is enough to count as changed.
  home().write("Downloads/grown.bin", std::string(120 * kKiB + 1, 'x'));
  // Neither the new archive nor the inbox is created on disk; the two cache folders are refused
  // because the configured paths lie inside them.
  change_settings([&](Settings& s) {
    s.archiveDir = "~/.cache/archived/Archive";
    s.watched.push_back("~/.cache/watching/inbox");
  });
  const fs::path outside = home().write("../outside.bin", "x").lexically_normal();  // beside home
  {
    // A scan of the home can't list a file beside it, so the entry is put into the kept report by
    // hand; without it the answer would be that it wasn't in the last scan. The guard must be
    // released before storage_clear, which needs the kept scan on another thread.
    auto guard = kept.lock();
    StorageFinding finding;
    finding.path = outside.string();
    guard.scan->report.big_files.push_back(finding);
  }

  const std::vector<std::pair<std::string, std::string>> cases = {
      {home().path("never-scanned").string(), "It wasn't in the last scan. Scan again first."},
      {gone.string(), "It isn't there any more."},
      {linked.string(), "It's a shortcut now, so Quorvel left it alone."},
      {outside.string(), "It's outside your home folder."},
      {top.string(), "Quorvel never removes a folder at the top of your home folder."},
      {home().path("Media/Sub/movie.mkv").string(), "It's a shortcut now, so Quorvel left it alone."},
      {kept_file.string(), "It matches one of your never-touch patterns."},
      {guarded.string(), "It's in a folder you protected."},
      {home().path(".cache/archived").string(), "It's part of the Quorvel Archive. Empty the archive from Cleanup instead."},
      {home().path(".cache/watching").string(), "A folder Quorvel watches is inside it."},
      {grown.string(), "It changed since the scan. Scan again to check it."},
  };
  std::vector<std::string> paths;
  ordered_json failed = ordered_json::array();
  for (const auto& [path, reason] : cases) {
    paths.push_back(path);
    failed.push_back({{"name", fs::path(path).filename().string()}, {"reason", reason}});
  }
  // All paths go in one call: a refusal doesn't stop the ones after it, and `failed` keeps the
  // order of the request. As nothing moved, there is no session.
  EXPECT_EQ(call("storage_clear", paths_arg(paths).dump()),
            (ordered_json{{"sessionId", nullptr}, {"done", 0}, {"bytes", 0}, {"failed", failed}}));
  EXPECT_TRUE(fs::exists(home().path("Media/Real/movie.mkv")));
}

TEST_F(SpaceCommandsTest, AClearedFolderGoesToTheTrashAndUndoBringsItBack) {
  change_settings([](Settings& s) { s.allowTrash = true; });
  file(".cache/app/blob.bin", 24);
  file(".cache/other/small.bin", 12);
  call("storage_scan");
  testing::EventReader events(client.port(), commands.key());
  // An empty list is a success that moves nothing, yet the updated event is still sent.
  EXPECT_EQ(call("storage_clear", R"({"paths":[]})"),
            ordered_json::parse(R"({"sessionId":null,"done":0,"bytes":0,"failed":[]})"));
  EXPECT_TRUE(events.wait_for("quorvel://updated"));

  const std::string cache = home().path(".cache/app").string();
  const ordered_json before = call("storage_folder", ordered_json{{"path", home().path(".cache").string()}}.dump());
  // The same path twice: the first move takes the folder out of the kept scan, so the second is
  // refused as not scanned and the 24 KiB are counted once.
  const ordered_json outcome = call("storage_clear", paths_arg({cache, cache}).dump());
  ASSERT_TRUE(outcome["sessionId"].is_string());
  EXPECT_EQ(outcome["done"], 1);
  EXPECT_EQ(outcome["bytes"], 24 * kKiB);
  EXPECT_EQ(outcome["failed"], (ordered_json{{{"name", "app"}, {"reason", "It wasn't in the last scan. Scan again first."}}}));
  const fs::path place = home_trash() / "files/app";
  EXPECT_TRUE(fs::exists(place / "blob.bin"));
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_TRUE(fs::exists(home_trash() / "info/app.trashinfo"));

  const std::string session = outcome["sessionId"];
  {
    DbGuard db = fixture.state.lock_db();
    auto stmt = db->prepare("SELECT s.label, a.kind, a.src, a.dst, a.category, a.size, a.note FROM sessions s "
                            "JOIN actions a ON a.session_id = s.id WHERE s.id = ?1");
    ASSERT_TRUE(stmt.ok());
    stmt->bind(1, session);
    ASSERT_TRUE(*stmt->step());
    EXPECT_EQ(stmt->text(0), "Moved 1 item to the Trash");
    EXPECT_EQ(stmt->text(1), "trash");
    EXPECT_EQ(stmt->text(2), cache);
    EXPECT_EQ(stmt->text(3), place.string());
    EXPECT_EQ(stmt->text(4), "App cache");
    EXPECT_EQ(stmt->integer(5), static_cast<int64_t>(24 * kKiB));
    EXPECT_EQ(stmt->text(6), "Apps make their caches again when they need them. Quit the app first if it's open.");
  }
  const ordered_json after = call("storage_folder", ordered_json{{"path", home().path(".cache").string()}}.dump());
  // No new scan ran in between; the clearing itself took the folder's bytes and entry out of the
  // kept scan.
  EXPECT_EQ(after["bytes"], before["bytes"].get<uint64_t>() - 24 * kKiB);
  ASSERT_EQ(after["entries"].size(), 1u);
  EXPECT_EQ(after["entries"][0]["name"], "other");
  EXPECT_EQ(call("storage_overview")["report"]["findings"], ordered_json::array());

  // Held to the end of the test, so no command that needs the database may be called below.
  DbGuard db = fixture.state.lock_db();
  auto undone = undo_history_session(*db, session, UndoSeams{trash, clock, PlaceRoots{home_dir_or_root()}});
  ASSERT_TRUE(undone.ok());
  EXPECT_TRUE(fs::exists(home().path(".cache/app/blob.bin")));
  EXPECT_FALSE(fs::exists(home_trash() / "info/app.trashinfo"));
}

TEST_F(SpaceCommandsTest, ARefusedMoveKeepsTheItemAndItsFinding) {
  change_settings([](Settings& s) { s.allowTrash = true; });
  const fs::path big = file("Downloads/big.iso", 120);
  call("storage_scan");
  // With a plain file where the Trash needs its `files` folder, the move fails with the system's
  // own error text, which becomes the reason.
  home().write(".local/share/Trash/files", "a file where the folder should be");
  const ordered_json outcome = call("storage_clear", paths_arg({big.string()}).dump());
  EXPECT_EQ(outcome["failed"], (ordered_json{{{"name", "big.iso"}, {"reason", "Not a directory"}}}));
  EXPECT_TRUE(fs::exists(big));
  EXPECT_EQ(call("storage_overview")["report"]["bigFiles"].size(), 1u);
}

TEST_F(SpaceCommandsTest, TrashArchiveMovesEveryEntry) {
  EXPECT_EQ(error_of("trash_archive"), "Moving to Trash is turned off. Enable it in Preferences → Protection first.");
  change_settings([](Settings& s) {
    s.allowTrash = true;
    s.archiveDir = "~/Archive";
  });
  // The archive folder hasn't been created yet: that counts as nothing to move, not as an error.
  EXPECT_EQ(call("trash_archive"), 0);
  home().write("Archive/2024/a.pdf", "a");
  home().write("Archive/2025/b.pdf", "b");
  home().write("Archive/.hidden", "c");
  // Counts the archive's direct entries, 2024, 2025 and .hidden, not the files in them; each
  // folder moves whole. The archive folder itself stays.
  EXPECT_EQ(call("trash_archive"), 3);
  EXPECT_TRUE(fs::is_empty(home().path("Archive")));
  EXPECT_TRUE(fs::exists(home_trash() / "files/2024/a.pdf"));
  EXPECT_TRUE(fs::exists(home_trash() / "info/.hidden.trashinfo"));
}

// An archive stored before such folders were refused is never emptied into the Trash.
TEST_F(SpaceCommandsTest, AStoredArchiveThatHoldsTheUsersFoldersIsNeverEmptied) {
  home().write("Documents/letter.txt", "keep me");
  for (const char* archive : {"~", "~/Documents"}) {
    change_settings([&](Settings& s) {
      s.allowTrash = true;
      s.archiveDir = archive;
    });
    EXPECT_NE(error_of("trash_archive"), "") << archive;
  }
  EXPECT_TRUE(fs::exists(home().path("Documents/letter.txt")));
  EXPECT_FALSE(fs::exists(home_trash() / "files/Documents"));
  EXPECT_FALSE(fs::exists(home_trash() / "files/letter.txt"));
}

// Judged where the links lead: an archive reached through a link out of the home, or a link to the
// home or to Documents, is never emptied into the Trash.
TEST_F(SpaceCommandsTest, AStoredArchiveReachedThroughALinkIsJudgedWhereItLeads) {
  const fs::path outside = home().home().parent_path() / "outside";
  fs::create_directories(outside / "arch");
  std::ofstream(outside / "arch/keep.txt") << "not the user's archive";
  home().write("Documents/letter.txt", "keep me");
  // Creating a link doesn't create its parent, so the letter written above, which makes Documents,
  // has to come first.
  fs::create_directory_symlink(outside, home().path("Documents/linkout"));
  fs::create_directory_symlink(home().path("Documents"), home().path("Arch"));
  fs::create_directory_symlink(home().home(), home().path("Documents/linkhome"));
  // As written, each path looks like an ordinary folder inside the home. Followed, they lead to
  // outside/arch, to Documents and to the home itself.
  for (const char* archive : {"~/Documents/linkout/arch", "~/Arch", "~/Documents/linkhome"}) {
    change_settings([&](Settings& s) {
      s.allowTrash = true;
      s.archiveDir = archive;
    });
    EXPECT_NE(error_of("trash_archive"), "") << archive;
  }
  EXPECT_TRUE(fs::exists(outside / "arch/keep.txt"));
  EXPECT_TRUE(fs::exists(home().path("Documents/letter.txt")));
  // The Trash may never have been created, and is_empty throws on a missing path, so existence is
  // tested first.
  EXPECT_TRUE(!fs::exists(home_trash() / "files") || fs::is_empty(home_trash() / "files"));
}

}  // namespace
}  // namespace quorvel
