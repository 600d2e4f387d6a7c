#include "engine/run/organize_run.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include <fmt/format.h>

#include "app/app_state.h"
#include "engine/apply/correct_proposal.h"
#include "engine/run/replan_after_undo_pass.h"
#include "engine/undo/undo.h"
#include "support/engine/ledger_rows.h"
#include "support/fake_clock.h"
#include "support/image_bytes.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

// Real time: files carry their real birth times, which arrival times must not fall behind.
const int64_t kNow = Clock::system().now_unix() + 10;

const std::string kInvoice =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nInvoice date: 12 March 2024\n"
    "Bill To:\nJane Doe\n12 Elm Street\nDescription: Consulting services\nSubtotal: 400.00\nVAT: 80.00\n"
    "Total due: EUR 480.00\nPayment due within 30 days.\n";

class OrganizeRunTest : public ::testing::Test {
 protected:
  OrganizeRunTest() : clock(kNow) {
    options.may_apply = true;
    settings.onboarded = true;
  }
  std::filesystem::path file(const std::string& relative, const std::string& content, int64_t age = 7200) {
    const auto path = fixture.home().write(relative, content);
    struct utimbuf times {static_cast<time_t>(kNow - age), static_cast<time_t>(kNow - age)};
    ::utime(path.c_str(), &times);
    return path;
  }
  void sql(const std::string& statement) { ASSERT_TRUE(fixture.db().exec(statement)) << statement; }
  int64_t count(const std::string& query) {
    int64_t n = -1;
    EXPECT_TRUE(fixture.db().for_each_row(query, [&](const Statement& s) { n = s.integer(0); }));
    return n;
  }
  RunSummary run() {
    auto summary = run_organize_pass(fixture.db(), settings, fixture.home().home(), options);
    EXPECT_TRUE(summary.ok()) << summary.error().message;
    return summary.ok() ? *summary : RunSummary{};
  }
  std::string home(const std::string& relative) const { return fixture.home().path(relative).string(); }
  // Plans an invoice in Downloads without moving it; answers its pending proposal's id.
  std::string proposed_invoice() {
    file("Downloads/invoice-northwind.txt", kInvoice);
    options.may_apply = false;
    run();
    std::string id;
    EXPECT_TRUE(fixture.db().for_each_row("SELECT id FROM proposals WHERE status = 'pending'",
                                          [&](const Statement& s) { id = s.text(0); }));
    return id;
  }

  testing::TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());
  testing::FakeClock clock;
  OrganizeRunOptions options{clock};
};

TEST_F(OrganizeRunTest, DownloadsFolderEndToEnd) {
  file("Downloads/invoice-northwind.txt", kInvoice);
  const std::string pdf = "%PDF-1.4\n% quarterly report\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n";
  file("Downloads/Report.pdf", pdf, 9000);
  file("Downloads/Report (1).pdf", pdf, 8000);
  file("Downloads/Screenshots 2023/Screenshot 2023-05-01 at 10.00.00.png", testing::png_bytes(1440, 900) + "Screenshot");
  file("Downloads/Setup-Tool-2.1.exe", std::string(4096, 'x'), 600);  // arrived moments ago
  const auto ignored = file("Downloads/old-notes.txt", "Some notes that the user did not want moved anywhere.");
  sql("INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, confidence, status, size, "
      "created_at, pref_key) VALUES ('" + new_uuid_v4() + "', 'organize', '" + ignored.string() +
      "', 'old-notes.txt', '/x', 'Notes', 'document', '[]', 80, 'ignored', 1, 1, 'notes|')");
  const auto back = file("Downloads/updater.log", "log line one\nlog line two\n", 3600);
  testing::ledger_action(fixture.db(),
                         NewAction{"s0", std::nullopt, ActionKind::move, back.string(), "/elsewhere/updater.log", "Log",
                                   static_cast<int64_t>(std::filesystem::file_size(back))},
                         kNow - 7200);

  const RunSummary summary = run();
  ASSERT_TRUE(summary.sessionId.has_value());
  RunSummary shown = summary;
  shown.sessionId = "S";
  EXPECT_EQ(write_run_summary_json(shown),
            R"({"scanned":7,"proposals":4,"autoApplied":4,"review":0,"untouched":3,"duplicates":1,"cleanup":0,)"
            R"("reclaimableBytes":70,"sessionId":"S","byCategory":[{"category":"Duplicate","count":1},)"
            R"({"category":"Invoice","count":1},{"category":"Report","count":1},{"category":"Screenshot","count":1}],)"
            R"("skipped":[{"name":"updater.log","reason":"Came back after Quorvel moved it — another app (an )"
            R"(updater, for example) needs it here, so it stays"},{"name":"Setup-Tool-2.1.exe","reason":"Just )"
            R"(downloaded — an installer stays in Downloads for an hour so you can install it"}],"alreadyHave":[],)"
            R"("moveFailures":[]})");

  // One automatic session moved the four files; the copy went to the archive, the original stayed whole.
  EXPECT_EQ(count("SELECT count(*) FROM sessions WHERE kind = 'auto' AND id = '" + *summary.sessionId + "'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM actions WHERE session_id = '" + *summary.sessionId + "'"), 4);
  EXPECT_FALSE(std::filesystem::exists(home("Downloads/Report (1).pdf")));
  EXPECT_EQ(count("SELECT count(*) FROM actions WHERE src = '" + home("Downloads/Report (1).pdf") +
                  "' AND dst LIKE '" + home("Documents/Quorvel Archive/") + "%'"),
            1);
  EXPECT_FALSE(std::filesystem::exists(home("Downloads/Screenshots 2023")));  // emptied, then removed
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'done'"), 4);

  // The ignored file keeps its proposal; the installer and the file that came back wait.
  EXPECT_TRUE(std::filesystem::exists(ignored));
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'ignored'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM waiting WHERE kind = 'installer'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM waiting WHERE kind = 'cameBack'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM files"), 7);  // every file recorded, refused or not
  // Every file has one full-text row, at the path it has after the moves.
  EXPECT_EQ(count("SELECT count(*) FROM files_fts"), 7);
  EXPECT_EQ(count("SELECT count(*) FROM files f JOIN files_fts t ON t.rowid = f.id WHERE t.path = f.path AND "
                  "t.name = f.name"),
            7);
  EXPECT_EQ(count("SELECT count(*) FROM files_fts WHERE files_fts MATCH 'path:documents AND northwind'"), 1);
}

// Videos and screen recordings go to the user's videos folder as the XDG settings name it, and
// GNOME's and KDE's recordings are screen recordings.
TEST_F(OrganizeRunTest, VideosGoToTheXdgVideosFolder) {
  const std::string video(4096, 'v');
  struct Case {
    const char* user_dirs;  // the content of ~/.config/user-dirs.dirs, or null for none
    const char* videos;     // the videos folder, relative to home
  };
  const Case cases[] = {
      {nullptr, "Videos"},
      {"# written by xdg-user-dirs-update\nXDG_VIDEOS_DIR=\"$HOME/Media/Clips\"\n", "Media/Clips"},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_VIDEOS_DIR=\"$HOME/\"\n", "Videos"},
  };
  int day = 0;  // each round's files have names of their own: a file back where one was moved from stays
  for (const Case& c : cases) {
    std::filesystem::remove_all(fixture.home().path(".config"));
    if (c.user_dirs) fixture.home().write(".config/user-dirs.dirs", c.user_dirs);
    ++day;
    const std::string gnome = fmt::format("Screencast from 2027-03-0{} 10-00-00.webm", day);
    const std::string kde = fmt::format("Screencast_2027030{}_100000.mp4", day);
    const std::string holiday = fmt::format("holiday {}.mp4", day);
    file("Downloads/" + gnome, video + gnome);
    file("Downloads/" + kde, video + kde);
    file("Downloads/" + holiday, video + holiday);
    run();
    const std::string videos = home(c.videos);
    EXPECT_TRUE(std::filesystem::exists(videos + "/Screen Recordings/" + gnome)) << c.videos;
    EXPECT_TRUE(std::filesystem::exists(videos + "/Screen Recordings/" + kde)) << c.videos;
    EXPECT_TRUE(std::filesystem::exists(videos + "/" + holiday)) << c.videos;
    EXPECT_FALSE(std::filesystem::exists(home("Movies"))) << c.videos;
    // A folder already holding such files would win the next round.
    std::filesystem::remove_all(fixture.home().path("Videos"));
    std::filesystem::remove_all(fixture.home().path("Media"));
  }
}

// Hidden and system items, and ones gone before they were looked at, count as left alone but are
// not listed; every other reason is.
TEST_F(OrganizeRunTest, HiddenAndVanishedItemsAreCountedButNotListed) {
  settings.organizeFolders = true;
  fixture.home().write("Downloads/.cache/blob", "x");
  options.paths = {file("Downloads/.notes.txt", "x"), file("Downloads/~$report.docx", "x"),
                   fixture.home().path("Downloads/.cache"), fixture.home().path("Downloads/gone.pdf"),
                   file("Downloads/empty.txt", "")};
  options.may_apply = false;
  const RunSummary summary = run();
  EXPECT_EQ(summary.untouched, 5u);
  EXPECT_EQ(summary.skipped, (std::vector<NameReason>{{"empty.txt", "Empty file (may still be writing)"}}));
}

// Files of one run mention each other, and an earlier document mentions one of them: only the
// mentioned files wait for review, whether the mention was stored before or during the run.
TEST_F(OrganizeRunTest, AFileThatAnIndexedTextMentionsWaitsForReview) {
  const auto earlier = file("Documents/notes.txt", "Old notes.");
  const auto quoted = home("Downloads/invoice-northwind-2.txt");
  sql("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) VALUES ('" +
      earlier.string() + "', 'notes.txt', 'txt', 'document', 'Notes', 10, 1, 'see " + quoted + " for March', 1)");
  const auto listed = file("Downloads/invoice-northwind-3.txt", kInvoice);
  file("Downloads/invoice-northwind-1.txt", kInvoice + "Copy of " + listed.string() + "\n");
  file("Downloads/invoice-northwind-2.txt", kInvoice);
  options.may_apply = false;
  run();
  const std::string blocker = "An indexed document references this file%";
  for (const auto& [name, waits] : std::vector<std::pair<std::string, int>>{
           {"invoice-northwind-1.txt", 0}, {"invoice-northwind-2.txt", 1}, {"invoice-northwind-3.txt", 1}}) {
    EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE name = '" + name + "' AND reasons LIKE '%" + blocker + "'"),
              waits)
        << name;
  }
}

// A rule that names the folder a file already sits in, by its text or through a link, leaves the
// file there: nothing moves and nothing is recorded, so undo has nothing to rename.
TEST_F(OrganizeRunTest, AFileAlreadyWhereItsPlanPutsItStaysAndNothingIsRecorded) {
  settings.renameFiles = false;
  std::filesystem::create_directories(fixture.home().path("Documents/Money/Tax"));
  std::filesystem::create_directory_symlink(fixture.home().path("Documents/Money"), fixture.home().path("Finance"));
  const struct {
    std::string rule_dest;
    std::string file;
  } cases[] = {
      {"~/Documents/Money/Tax", "Documents/Money/Tax/tax-2024.txt"},
      {"~/Finance/Tax", "Documents/Money/Tax/tax-2025.txt"},  // the rule's folder is a link to the file's
      {home("Documents/Money/Tax") + "/", "Documents/Money/Tax/tax-2026.txt"},
      {"~/Documents/Money/Tax", "Finance/Tax/tax-2027.txt"},  // the file is met through the link
  };
  for (const auto& c : cases) {
    sql("DELETE FROM rules");
    sql("INSERT INTO rules (text, keyword, dest, created_at) VALUES ('Tax goes to " + c.rule_dest + "', 'tax', '" +
        c.rule_dest + "', 1)");
    const std::string notes = "Notes for the tax return, kept in " + c.file;
    const auto path = file(c.file, notes);
    options.paths = std::vector<std::filesystem::path>{path};
    const RunSummary summary = run();
    EXPECT_EQ(summary.autoApplied, 0u) << c.file;
    EXPECT_EQ(summary.skipped, (std::vector<NameReason>{{path.filename().string(), "Already in the right place"}}))
        << c.file;
    EXPECT_EQ(testing::read_text_file(path), notes) << c.file;
  }
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM proposals"), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.home().path("Documents/Money/Tax")),
                          std::filesystem::directory_iterator()),
            4);
}

// The proposal of a file the user's rule placed carries the rule's id; any other carries none.
TEST_F(OrganizeRunTest, AProposalKeepsTheRuleThatChoseItsDestination) {
  sql("INSERT INTO rules (id, text, keyword, dest, created_at) VALUES (7, 'Tax goes to ~/Finance/Tax', 'tax', "
      "'~/Finance/Tax', 1)");
  file("Downloads/tax-notes.txt", "Notes for the tax return");
  file("Downloads/invoice-northwind.txt", kInvoice);
  run();
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE name = 'tax-notes.txt' AND rule_id = 7"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE name = 'invoice-northwind.txt' AND rule_id IS NULL"), 1);
}

TEST_F(OrganizeRunTest, NothingMovesWhenPausedOrNotAllowed) {
  file("Downloads/invoice-northwind.txt", kInvoice);
  settings.paused = true;
  auto paused = run();
  EXPECT_EQ(paused.proposals, 1u);
  EXPECT_EQ(paused.autoApplied, 0u);
  EXPECT_EQ(paused.review, 1u);
  EXPECT_FALSE(paused.sessionId.has_value());
  settings.paused = false;
  options.may_apply = false;
  EXPECT_EQ(run().autoApplied, 0u);
  EXPECT_TRUE(std::filesystem::exists(home("Downloads/invoice-northwind.txt")));
}

// A run that plans what the user is shown keeps the proposal's id, so an approval sent while it ran
// still finds the proposal; a changed plan is a new proposal.
TEST_F(OrganizeRunTest, APlanStaysTheSameProposalWhileItDoesNotChange) {
  const std::string id = proposed_invoice();
  const auto pending = [this] { return fixture.texts("SELECT id FROM proposals WHERE status = 'pending'"); };
  run();
  EXPECT_EQ(pending(), std::vector<std::string>{id});
  sql("UPDATE proposals SET dest_dir = '" + home("Elsewhere") + "' WHERE id = '" + id + "'");
  run();
  ASSERT_EQ(pending().size(), 1u);
  EXPECT_NE(pending().front(), id);
}

TEST_F(OrganizeRunTest, AUserCorrectionSurvivesTheNextRun) {
  const std::string id = proposed_invoice();
  sql("UPDATE proposals SET dest_dir = '" + home("Work/Bills") + "', new_name = 'Northwind March.txt', "
      "confidence = 100, user_chose = 1, reasons = '[\"You chose this destination\"]' WHERE id = '" + id + "'");
  options.may_apply = true;
  const auto summary = run();
  EXPECT_EQ(summary.autoApplied, 0u);  // the user's choice waits for the user
  std::string dest, name, reasons;
  ASSERT_TRUE(fixture.db().for_each_row(
      "SELECT dest_dir, new_name, reasons FROM proposals WHERE status = 'pending'",
      [&](const Statement& s) { dest = s.text(0), name = s.text(1), reasons = s.text(2); }));
  EXPECT_EQ(dest, home("Work/Bills"));
  EXPECT_EQ(name, "Northwind March.txt");
  EXPECT_TRUE(reasons.starts_with(R"(["You chose this destination")")) << reasons;
}

TEST_F(OrganizeRunTest, ACorrectionSurvivesEveryLaterRunBehindTheReviewBlockers) {
  const std::string id = proposed_invoice();
  {
    AppState state(std::move(open_database(fixture.db_path())).value(), settings);
    ASSERT_TRUE(correct(state, fixture.home().home(), id, home("Work/Bills"), "Northwind March.txt", {}, clock).ok());
  }
  options.may_apply = true;
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_EQ(run().autoApplied, 0u) << pass;  // the user's choice waits for the user
    std::string dest, name, reasons;
    int64_t confidence = 0;
    ASSERT_TRUE(fixture.db().for_each_row(
        "SELECT dest_dir, new_name, reasons, confidence FROM proposals WHERE status = 'pending'",
        [&](const Statement& s) { dest = s.text(0), name = s.text(1), reasons = s.text(2), confidence = s.integer(3); }));
    EXPECT_EQ(dest, home("Work/Bills")) << pass;
    EXPECT_EQ(name, "Northwind March.txt") << pass;
    EXPECT_EQ(confidence, 100) << pass;
    EXPECT_NE(reasons.find("You chose this destination"), std::string::npos) << reasons;
  }
}

TEST_F(OrganizeRunTest, AFailedCommitEndsTheRecordingAndSaysSo) {
  file("Downloads/invoice-northwind.txt", kInvoice);
  options.may_apply = false;
  // Every proposal leaves an orphan behind a deferred foreign key, so COMMIT fails.
  sql("PRAGMA foreign_keys = ON");
  sql("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)");
  sql("CREATE TABLE guard_child (parent_id INTEGER REFERENCES guard_parent(id) DEFERRABLE INITIALLY DEFERRED)");
  sql("CREATE TRIGGER guard AFTER INSERT ON proposals BEGIN INSERT INTO guard_child VALUES (1); END");
  auto failed = run_organize_pass(fixture.db(), settings, fixture.home().home(), options);
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().message.find("The changes were rolled back"), std::string::npos) << failed.error().message;
  EXPECT_NE(sqlite3_get_autocommit(fixture.db().handle()), 0);
  EXPECT_EQ(count("SELECT count(*) FROM proposals"), 0);

  sql("DROP TRIGGER guard");
  EXPECT_EQ(run().proposals, 1u);
  fixture.reopen();
  EXPECT_EQ(count("SELECT count(*) FROM proposals"), 1);
}

TEST_F(OrganizeRunTest, UndoneFilesComeBackAsProposalsAndStay) {
  const auto invoice = file("Downloads/invoice-northwind.txt", kInvoice);
  const auto first = run();
  ASSERT_EQ(first.autoApplied, 1u);
  ASSERT_FALSE(std::filesystem::exists(invoice));

  AppState state(std::move(open_database(fixture.db_path())).value(), settings);
  UndoContext context{fixture.home().home(), replan_with_organize_pass, [] {}, {Trash::system(), clock, PlaceRoots{fixture.home().home()}}};
  auto undone = undo_session(state, context, *first.sessionId);
  ASSERT_TRUE(undone.ok()) << undone.error().message;
  EXPECT_EQ(undone->restored, 1u);
  EXPECT_TRUE(std::filesystem::exists(invoice));

  std::string reasons;
  ASSERT_TRUE(fixture.db().for_each_row("SELECT reasons FROM proposals WHERE status = 'pending' AND src = ?1",
                                        [&](const Statement& s) { reasons = s.text(0); }, invoice.string()));
  EXPECT_TRUE(reasons.starts_with(R"(["You undid this a moment ago — Quorvel won't redo it on its own for a while")"))
      << reasons;
  // A later pass within ten minutes keeps it in place.
  EXPECT_EQ(run().autoApplied, 0u);
  EXPECT_TRUE(std::filesystem::exists(invoice));
  // So does one a day later: the file waits for the user.
  clock.advance(86'400);
  EXPECT_EQ(run().autoApplied, 0u);
  EXPECT_TRUE(std::filesystem::exists(invoice));
  ASSERT_TRUE(fixture.db().for_each_row("SELECT reasons FROM proposals WHERE status = 'pending' AND src = ?1",
                                        [&](const Statement& s) { reasons = s.text(0); }, invoice.string()));
  EXPECT_TRUE(reasons.starts_with(R"(["You undid this earlier — Quorvel won't move it again on its own")")) << reasons;
  // Another file under the same name is planned as any other.
  file("Downloads/invoice-northwind.txt", kInvoice + "Thank you for your business.\n");
  EXPECT_EQ(run().autoApplied, 1u);
}

// The shared connection is let go while a run reads its files: the database answers meanwhile, also
// while a second run waits for its turn, and the second run reads only after the first has ended.
TEST_F(OrganizeRunTest, TheDatabaseAnswersWhileARunReadsAndRunsNeverOverlap) {
  using namespace std::chrono_literals;
  file("Downloads/invoice-northwind.txt", kInvoice);
  AppState state(std::move(fixture.db()), settings);
  std::promise<void> reading;
  std::promise<void> go_on;
  std::atomic<bool> first_reading{false};
  std::atomic<bool> held_once{false};
  OrganizeRunOptions first_options{clock};
  first_options.cloud_only = [&, go = go_on.get_future().share()](const std::filesystem::path&) {
    if (held_once.exchange(true)) return false;
    first_reading = true;
    reading.set_value();
    go.wait();
    first_reading = false;
    return false;
  };
  Result<RunSummary> first = fail("not run");
  std::thread first_run([&] { first = run_organize_pass(*state.lock_db(), settings, fixture.home().home(), first_options); });
  ASSERT_EQ(reading.get_future().wait_for(120s), std::future_status::ready) << "the first run never read its file";

  const auto proposals = [&] {
    int64_t n = -1;
    (void)state.lock_db()->for_each_row("SELECT count(*) FROM proposals", [&](const Statement& s) { n = s.integer(0); });
    return n;
  };
  auto answered = std::async(std::launch::async, proposals);
  ASSERT_EQ(answered.wait_for(120s), std::future_status::ready) << "the database did not answer while a run read";
  EXPECT_EQ(answered.get(), 0);

  std::promise<void> second_holds_db;
  std::atomic<bool> overlapped{false};
  OrganizeRunOptions second_options{clock};
  second_options.cloud_only = [&](const std::filesystem::path&) {
    if (first_reading) overlapped = true;
    return false;
  };
  Result<RunSummary> second = fail("not run");
  std::thread second_run([&] {
    DbGuard db = state.lock_db();
    second_holds_db.set_value();
    second = run_organize_pass(*db, settings, fixture.home().home(), second_options);
  });
  second_holds_db.get_future().wait();
  auto answered_while_waiting = std::async(std::launch::async, proposals);
  EXPECT_EQ(answered_while_waiting.wait_for(120s), std::future_status::ready)
      << "a run waiting for its turn kept the database";

  go_on.set_value();
  first_run.join();
  second_run.join();
  ASSERT_TRUE(first.ok()) << first.error().message;
  ASSERT_TRUE(second.ok()) << second.error().message;
  EXPECT_FALSE(overlapped) << "the second run read while the first was reading";
  EXPECT_EQ(first->proposals, 1u);
  EXPECT_EQ(proposals(), 1);
}

// Reading the user's set-up (start-up files, histories, `crontab -l`) may take its time: the run
// lets the database go meanwhile. Here `crontab` is a stand-in on PATH that closes its output and
// holds until told.
TEST_F(OrganizeRunTest, TheDatabaseAnswersWhileARunReadsTheUsersSetUp) {
  using namespace std::chrono_literals;
  file("Downloads/invoice-northwind.txt", kInvoice);
  char folder_template[] = "/tmp/quorvel-crontab-XXXXXX";
  ASSERT_NE(::mkdtemp(folder_template), nullptr);
  const std::filesystem::path folder = folder_template;
  std::ofstream(folder / "crontab") << fmt::format(
      "#!/bin/sh\nexec >&-\n: > '{0}/started'\ni=0\n"
      "while [ ! -e '{0}/go' ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n: > '{0}/ended'\n",
      folder.string());
  std::filesystem::permissions(folder / "crontab", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (folder.string() + ":" + path).c_str(), 1);

  AppState state(std::move(fixture.db()), settings);
  Result<RunSummary> run = fail("not run");
  std::thread running([&] { run = run_organize_pass(*state.lock_db(), settings, fixture.home().home(), {clock}); });
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (!std::filesystem::exists(folder / "started") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  const bool reading = std::filesystem::exists(folder / "started");
  auto answered = std::async(std::launch::async, [&] {
    int64_t n = -1;
    (void)state.lock_db()->for_each_row("SELECT count(*) FROM proposals", [&](const Statement& s) { n = s.integer(0); });
    return n;
  });
  const bool in_time = reading && answered.wait_for(60s) == std::future_status::ready;
  const bool still_reading = !std::filesystem::exists(folder / "ended");
  std::ofstream(folder / "go");
  running.join();
  ::setenv("PATH", path.c_str(), 1);
  std::filesystem::remove_all(folder);

  EXPECT_TRUE(reading) << "the run never asked for the crontab";
  EXPECT_TRUE(in_time && still_reading) << "the database did not answer while a run read the user's set-up";
  ASSERT_TRUE(run.ok()) << run.error().message;
  EXPECT_EQ(run->proposals, 1u);
}

}  // namespace
}  // namespace quorvel
