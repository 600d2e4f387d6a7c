/*
 * Plays tray clicks through handle_tray_menu_event and checks what follows: the events sent,
 * whether the main window was shown, tray refreshes, and the files and database rows behind them.
 * The fixture hides the main window first and installs a sink that notes its visibility with each
 * event, so the tests prove that the window comes forward before the page is told anything. Each
 * check empties the sink, so the next one sees only newer events. The scan click works on another
 * thread, so its test waits for the tray refresh before it reads results.
 */
#include "service/tray_actions.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/settings/settings.h"
#include "app/settings/unreadable_settings.h"
#include "engine/run/organize_run.h"
#include "platform/event_sink.h"
#include "service/notification_delegate.h"
#include "service/tray_test_fixture.h"
#include "support/fake_platform.h"
#include "support/patience.h"

namespace quorvel {
namespace {

using Lines = std::vector<std::string>;

// Records each event as "name payload", with " +window" when the main window was showing as it
// was sent (the page can only act on an event it is shown for).
class WindowAwareSink final : public EventSink {
 public:
  // Keeps a reference, so the shell must outlive every use of the sink.
  explicit WindowAwareSink(const Shell& shell) : shell_(shell) {}
  // Locked because a scan sends from its own thread while the test's thread may be reading.
  bool emit(std::string_view name, const nlohmann::ordered_json& payload) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::string(name) + " " + payload.dump() + (shell_.window_visible("main") ? " +window" : ""));
    return true;
  }
  // Hands over what was recorded and leaves an empty list, in one hold of the lock, so no event is
  // lost or seen twice.
  Lines take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  const Shell& shell_;
  std::mutex mutex_;
  Lines events_;
};

// Each "{}" is filled separately by downloaded_invoices, so that no two files hold the same
// invoice number and total.
const std::string kInvoice =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-00{}\nInvoice date: 12 March 2024\n"
    "Bill To:\nJane Doe\n12 Elm Street\nDescription: Consulting services\nSubtotal: 400.00\nVAT: 80.00\n"
    "Total due: EUR 4{}0.00\nPayment due within 30 days.\n";

class TrayActionsTest : public testing::TrayTest {
 protected:
  // The tray must exist before a click, since refresh_tray does nothing without one. The window
  // starts hidden so that "+window" can only come from the click under test.
  TrayActionsTest() {
    create_tray();
    set_event_sink(sink);
    (void)fixture.shell.hide_window("main");
  }

  void click(const std::string& id) { handle_tray_menu_event(app, id); }
  // Reads the database rather than the settings held in memory, so a toggle that was never saved
  // is noticed.
  bool stored_paused() {
    DbGuard db = fixture.state.lock_db();
    return load_settings(*db, fixture.app.home)->paused;
  }
  // Invoices in Downloads, two hours old, on the real clock (the organiser compares the clock
  // with the files' real birth times).
  std::vector<std::string> downloaded_invoices(int count) {
    // Ten seconds ahead of the real time, so the files written next are born before the moment the
    // organiser takes as now.
    fixture.clock.set(Clock::system().now_unix() + 10);
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
      std::string text = kInvoice;
      // Each find takes the first "{}" left, so the invoice number must be filled before the
      // total: for i = 2 they become INV-2024-0042 and EUR 420.00.
      text.replace(text.find("{}"), 2, std::to_string(40 + i));
      text.replace(text.find("{}"), 2, std::to_string(i));
      const auto path = home().write("Downloads/invoice-northwind-" + std::to_string(i) + ".txt", text);
      const auto aged = static_cast<time_t>(fixture.clock.now_unix() - 7200);
      // Sets access and modification time only; the birth time cannot be set this way and stays
      // real, which is why the clock has to follow the real one.
      struct utimbuf times {aged, aged};
      ::utime(path.c_str(), &times);
      paths.push_back(path.string());
    }
    return paths;
  }
  bool all_exist(const std::vector<std::string>& paths) {
    return std::all_of(paths.begin(), paths.end(), [](const auto& p) { return std::filesystem::exists(p); });
  }
  // The refresh is the last step of a scan, so once it is seen the database changes and the event
  // are in place. A timeout is recorded without ending the test, so callers assert on the count
  // themselves.
  void wait_for_refresh() {
    EXPECT_TRUE(testing::wait_until([&] { return refreshes != 0; })) << "the tray was not refreshed within a minute";
  }

  // Must be declared before the app handle, which takes its launcher from here while the members
  // are initialised in order.
  testing::RecordingLinuxLauncher recording;
  // Built on the fixture's own state and shell, so clicks and checks see the same data; the
  // launcher is the recording one, so tests can read back what was shown or opened.
  AppHandle app{fixture.shell, fixture.autostart, recording.launcher(), fixture.clock,
                fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                fixture.main_thread, fixture.blocking_pool, fixture.app.args, fixture.app.executable,
                fixture.app.home, fixture.app.data_dir, &fixture.state};
  std::shared_ptr<WindowAwareSink> sink = std::make_shared<WindowAwareSink>(fixture.shell);
};

TEST_F(TrayActionsTest, ItemIdsAreReadStrictly) {
  struct Case {
    std::string id;
    Lines events;
  };
  // Numbers are sent on in their parsed form, so "+42" arrives as 42. An id that is malformed,
  // unknown or only a heading must do nothing at all.
  const Case cases[] = {
      {"date:42", {"quorvel://show-date 42 +window"}},
      {"date:+42", {"quorvel://show-date 42 +window"}},
      {"date:-3", {"quorvel://show-date -3 +window"}},
      {"date:", {}},
      {"date:x", {}},
      {"date:4x", {}},
      {"date:+-4", {}},
      {"date:99999999999999999999", {}},  // past 64 bits: not a number
      {"undo:", {}},
      {"undo:x", {}},
      {"bogus", {}},
      {"recent-title", {}},
      {"recent-none", {}},
      {"Open", {}},
      {"open", {}},
      {"pending", {}},
      {"history", {"quorvel://navigate \"history\" +window"}},
      {"bills", {"quorvel://navigate \"bills\" +window"}},
      {"report", {"quorvel://report {\"kind\":\"problem\"} +window"}},
      {"feedback", {"quorvel://report {\"kind\":\"feedback\"} +window"}},
  };
  // The window is hidden again for each case, or the one shown by the case before would mark the
  // next event.
  for (const Case& c : cases) {
    (void)fixture.shell.hide_window("main");
    // The shell's count keeps growing over the cases, so only the difference is compared.
    const int shown = fixture.shell.times_shown("main");
    click(c.id);
    EXPECT_EQ(sink->take(), c.events) << c.id;
    // "open" and "pending" bring the window forward without sending an event; in the other cases
    // the window is shown exactly when an event is sent.
    const bool shows_window = !c.events.empty() || c.id == "open" || c.id == "pending";
    EXPECT_EQ(fixture.shell.times_shown("main"), shown + (shows_window ? 1 : 0)) << c.id;
  }
  EXPECT_EQ(refreshes, 0);
  EXPECT_FALSE(fixture.shell.exit_requested());
  click("quit");
  EXPECT_EQ(fixture.shell.exit_requested(), 0);
}

TEST_F(TrayActionsTest, RevealAndOpenActOnTheMovedFile) {
  const std::string session = add_session();
  // Six filler moves bring the next action's id to 7, which the assertion pins, so the clicks
  // below can name 7 as known and 8 as unknown.
  for (int i = 1; i <= 6; ++i) add_move(session, "Downloads/f" + std::to_string(i), "Documents/Misc/f" + std::to_string(i));
  ASSERT_EQ(add_move(session, "Downloads/a.pdf", "Documents/Finance/a.pdf"), 7);
  const std::string moved = home_path("Documents/Finance/a.pdf");

  click("reveal:+7");
  click("open:7");
  click("open:8");  // no such action
  click("reveal:8");
  // Exactly one entry in each list also proves that the clicks on the unknown id 8 launched
  // nothing.
  EXPECT_EQ(recording.shown(), Lines{file_uri(moved)});
  EXPECT_EQ(recording.spawned(), (std::vector<Lines>{{"xdg-open", moved}}));

  std::filesystem::remove(moved);
  click("reveal:7");  // the file is gone: its folder is shown
  EXPECT_EQ(recording.shown().back(), file_uri(home_path("Documents/Finance")));
  // Showing and opening a file leave the app's own window and page alone.
  EXPECT_TRUE(sink->take().empty());
  EXPECT_EQ(fixture.shell.times_shown("main"), 0);
}

TEST_F(TrayActionsTest, UndoThisMovePutsTheFileBackWithoutPlanningIt) {
  const std::string session = add_session();
  const int64_t id = add_move(session, "Downloads/a.pdf", "Documents/Finance/a.pdf");
  {
    // The guard ends with this block, since the click below takes the database lock itself.
    DbGuard db = fixture.state.lock_db();
    // A finished proposal tied to the move gives the undo something it could wrongly put back up
    // for review.
    ASSERT_TRUE(db->exec("INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, "
                         "confidence, status, size, created_at, pref_key) VALUES ('pa', 'organize', 'a.pdf', 'a.pdf', "
                         "'/x', 'Invoice', 'document', '[]', 90, 'done', 5, 1, 'invoice|acme')"));
    ASSERT_TRUE(db->execute("UPDATE actions SET proposal_id = 'pa' WHERE id = ?1", id));
  }

  click("undo:" + std::to_string(id + 1));  // no such action: nothing at all
  EXPECT_TRUE(sink->take().empty());
  EXPECT_EQ(refreshes, 0);

  click("undo:" + std::to_string(id));
  EXPECT_TRUE(std::filesystem::exists(home_path("Downloads/a.pdf")));
  EXPECT_FALSE(std::filesystem::exists(home_path("Documents/Finance/a.pdf")));
  // No "+window": an undo updates the page but does not bring the window forward.
  EXPECT_EQ(sink->take(), Lines{"quorvel://updated null"});
  EXPECT_EQ(refreshes, 1);
  // Undoing a single move leaves its proposal closed, whereas undoing a batch makes its proposals
  // pending again.
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'pending'"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM feedback WHERE kind = 'undo_one'"), 1);  // the user undid just this one
}

TEST_F(TrayActionsTest, PauseTogglesStoresAndShowsAtOnce) {
  click("pause");
  // Memory and database are checked separately, because the toggle has to reach both.
  EXPECT_TRUE(fixture.state.current_settings().paused);
  EXPECT_TRUE(stored_paused());
  EXPECT_EQ(fixture.shell.tray_tooltip(), "Quorvel — paused");

  click("pause");
  EXPECT_FALSE(fixture.state.current_settings().paused);
  EXPECT_FALSE(stored_paused());
  EXPECT_EQ(fixture.shell.tray_tooltip(), "Quorvel — 0 to review");
  EXPECT_EQ(sink->take(), (Lines{"quorvel://updated null", "quorvel://updated null"}));
  EXPECT_EQ(refreshes, 2);
}

// Settings reset at start-up stay paused and told until Preferences is saved: resuming from the
// tray or a notice shows Preferences at the first reset field instead.
TEST_F(TrayActionsTest, ResumingAfterASettingsResetShowsPreferencesUntilTheyAreSaved) {
  // Both ways to resume must obey the same rule, so they run through the same steps.
  const std::vector<std::pair<std::string, std::function<void()>>> entrances = {
      {"the tray", [&] { click("pause"); }},
      {"a notice", [&] { run_notice_action(app, NoticeAction::Resume{}); }},
  };
  // The previous round ends resumed and with the marker forgotten, so each round pauses and sets
  // the marker anew.
  for (const auto& [entrance, resume] : entrances) {
    (void)fixture.state.update_settings([](Settings& settings) { settings.paused = true; });
    {
      DbGuard db = fixture.state.lock_db();
      // Two reset keys, of which the first decides the page: "protectedPaths" leads to the "rules"
      // section.
      ASSERT_TRUE(save_setting_value(*db, "settings_reset", R"(["protectedPaths","theme"])"));
    }
    (void)sink->take();
    resume();
    EXPECT_TRUE(fixture.state.current_settings().paused) << entrance;
    EXPECT_TRUE(stored_paused()) << entrance;
    const Lines told = sink->take();
    // Searched for rather than compared whole, so other events sent by either entrance do not
    // matter.
    EXPECT_NE(std::find(told.begin(), told.end(), R"(quorvel://preferences "rules" +window)"), told.end())
        << entrance << ": " << ::testing::PrintToString(told);
    {
      DbGuard db = fixture.state.lock_db();
      // The refused resume must leave the marker as it was, or a second click would slip past
      // Preferences.
      EXPECT_EQ(reset_settings_keys(*db), (std::vector<std::string>{"protectedPaths", "theme"})) << entrance;
      forget_reset_settings(*db);  // as saving Preferences does
    }
    resume();
    EXPECT_FALSE(fixture.state.current_settings().paused) << entrance;
  }
}

TEST_F(TrayActionsTest, UndoLastBatchPutsEveryFileBackForReview) {
  fixture.set_onboarded(true);
  const auto invoices = downloaded_invoices(3);
  {
    // Runs the organiser directly so that the three moves form one batch; the block then releases
    // the database lock that the undo needs.
    OrganizeRunOptions options{fixture.clock};
    options.may_apply = true;
    DbGuard db = fixture.state.lock_db();
    auto run = run_organize_pass(*db, fixture.state.current_settings(), fixture.app.home, options);
    ASSERT_TRUE(run.ok()) << run.error().message;
    ASSERT_EQ(run->autoApplied, 3u);
  }
  ASSERT_FALSE(std::filesystem::exists(invoices[0]));

  click("undo");
  EXPECT_TRUE(all_exist(invoices));
  // The files are back in Downloads and their proposals wait for the user again, which is also why
  // the tooltip below counts 3.
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'pending'"), 3);
  EXPECT_EQ(count("SELECT count(*) FROM actions WHERE reverted_at IS NULL"), 0);  // nothing moved again
  EXPECT_EQ(sink->take(), Lines{"quorvel://updated null"});
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(fixture.shell.tray_tooltip(), "Quorvel — 3 to review");
}

TEST_F(TrayActionsTest, UndoLastBatchWithNothingUndoableStillAnnounces) {
  const std::string session = add_session();
  // Neither entry can be undone as a batch: the first is already reverted and the second is a move
  // to the trash.
  mark_reverted(add_move(session, "Downloads/a.pdf", "Documents/a.pdf"));
  add_move(session, "Downloads/b.pdf", ".local/share/Trash/files/b.pdf", true, ActionKind::trash);

  click("undo");
  EXPECT_TRUE(std::filesystem::exists(home_path(".local/share/Trash/files/b.pdf")));
  EXPECT_EQ(sink->take(), Lines{"quorvel://updated null"});
  EXPECT_EQ(refreshes, 1);
}

TEST_F(TrayActionsTest, ScanBeforeOnboardingPlansWithoutMoving) {
  const auto invoices = downloaded_invoices(1);
  click("scan");  // returns at once; the pass runs on its own thread
  // Nothing may be read before this returns, as the pass could still be working.
  wait_for_refresh();
  ASSERT_EQ(refreshes, 1);
  EXPECT_TRUE(all_exist(invoices));
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE status = 'pending'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
  EXPECT_EQ(sink->take(), Lines{"quorvel://updated null"});
  EXPECT_EQ(fixture.shell.tray_title(), "1");
  // A pass made before onboarding is not recorded as the last scan.
  EXPECT_EQ(fixture.state.current_settings().lastScan, default_settings(fixture.app.home).lastScan);
}

TEST_F(TrayActionsTest, ScanAfterOnboardingMoves) {
  fixture.set_onboarded(true);
  const auto invoices = downloaded_invoices(1);
  // Called directly instead of through a click, so the pass is over on return and no waiting is
  // needed.
  run_tray_scan(app);
  EXPECT_FALSE(std::filesystem::exists(invoices[0]));
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 1);
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace quorvel
