// The whole program, as a user starts it: one process per user, the page served on loopback,
// later launches handed over, and start-up failures ending with status 101.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "app/db/database.h"
#include "app/db/markers.h"
#include "app/settings/settings.h"
#include "e2e/quorvel_process.h"
#include "engine/ledger/intent_journal.h"
#include "support/image_bytes.h"
#include "support/killed_child.h"
#include "support/bridge_client.h"
#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

constexpr std::string_view kAddressLine = "Quorvel is running; its interface is at ";

// The launch address printed by a running instance.
std::string launch_address(QuorvelProcess& quorvel) {
  const auto line = quorvel.next_line();
  if (!line || !line->starts_with(kAddressLine)) return "";
  return line->substr(kAddressLine.size());
}

// A client of the page's server and the key cookie that opening the launch address set ("" when
// the address did not answer as a launch address does).
struct PageSession {
  explicit PageSession(const std::string& address)
      : client(address.substr(7, address.find('/', 7) - 7)) {
    auto launched = client.Get(address.substr(address.find('/', 7)));
    if (!launched || launched->status != 303) return;
    const std::string set_cookie = launched->get_header_value("Set-Cookie");
    cookie = set_cookie.substr(0, set_cookie.find(';'));
  }
  httplib::Result invoke(const std::string& command) {
    return client.Post("/invoke/" + command, {{"Cookie", cookie}}, "{}", "application/json");
  }
  httplib::Client client;
  std::string cookie;
};

TEST(Quorvel, StartsServesThePageAndEndsOnInterrupt) {
  Sandbox sandbox;
  QuorvelProcess quorvel(sandbox, {});
  const std::string address = launch_address(quorvel);
  ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address << quorvel.error_output();
  EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.data_dir() / "quorvel.db"));
  EXPECT_TRUE(sandbox.log_contains("started [\"" QUORVEL_BINARY "\"]"));

  // The launch address sets the key and leads to the page; the page itself needs the key.
  PageSession session(address);
  ASSERT_FALSE(session.cookie.empty());
  httplib::Client& client = session.client;
  EXPECT_EQ(client.Get("/")->status, 401);
  auto page = client.Get("/", {{"Cookie", session.cookie}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Quorvel"), std::string::npos);

  quorvel.send_signal(SIGINT);
  EXPECT_EQ(quorvel.wait_exit(), 0);
}

TEST(Quorvel, CommandsAreWiredAndQuitAppEndsTheProcess) {
  Sandbox sandbox;
  QuorvelProcess quorvel(sandbox, {"--hidden"});
  PageSession session(launch_address(quorvel));
  ASSERT_FALSE(session.cookie.empty()) << quorvel.error_output();
  auto legal = session.invoke("legal_status");
  ASSERT_TRUE(legal);
  EXPECT_EQ(legal->body, R"({"version":"2026-10-17","accepted":false,"updated":false})");
  auto quit = session.invoke("quit_app");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->body, "null");
  EXPECT_EQ(quorvel.wait_exit(), 0);
}

TEST(Quorvel, LaterLaunchesHandTheirArgumentsToTheRunningOne) {
  Sandbox sandbox;
  QuorvelProcess running(sandbox, {"--hidden"});
  ASSERT_FALSE(launch_address(running).empty()) << running.error_output();

  QuorvelProcess second(sandbox, {"--organize", "a", "b"});
  EXPECT_EQ(second.wait_exit(), 0);
  EXPECT_TRUE(sandbox.log_contains(R"(second launch handed over: [")" QUORVEL_BINARY R"(", "--organize", "a", "b"])"));
  // Relative paths mean nothing to the running instance: both are left alone.
  EXPECT_TRUE(sandbox.log_contains("organize from menu: 2 item(s) → 0 target(s)"));
  EXPECT_TRUE(sandbox.log_contains("organize from menu: moved 0, review 0, left 0"));
  EXPECT_TRUE(running.running());

  // Options only: nothing to organise, so the main window is shown (a fresh address).
  QuorvelProcess options_only(sandbox, {"--organize", "--hidden"});
  EXPECT_EQ(options_only.wait_exit(), 0);
  EXPECT_FALSE(launch_address(running).empty());
  EXPECT_TRUE(sandbox.log_contains(R"(", "--organize", "--hidden"])"));

  QuorvelProcess option_then_path(sandbox, {"--organize", "--x", "p"});
  EXPECT_EQ(option_then_path.wait_exit(), 0);
  EXPECT_TRUE(sandbox.log_contains("organize from menu: 1 item(s) → 0 target(s)"));
  EXPECT_EQ(read_text_file(sandbox.log_path()).find("organize from menu: 0 item(s)"), std::string::npos);

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// The invoke key and port of a running instance, from the cookie its launch address sets.
std::pair<int, std::string> open_interface(QuorvelProcess& quorvel) {
  const std::string address = launch_address(quorvel);
  const size_t path_at = address.find('/', 7);
  const std::string host = address.substr(7, path_at - 7);
  httplib::Client client(host);
  auto launched = client.Get(address.substr(path_at));
  if (!launched) return {0, ""};
  const std::string cookie = launched->get_header_value("Set-Cookie");
  const size_t value_at = cookie.find('=') + 1;
  return {std::stoi(host.substr(host.find(':') + 1)), cookie.substr(value_at, cookie.find(';') - value_at)};
}

TEST(Quorvel, HandedOverFilesAreOrganisedAndReported) {
  Sandbox sandbox;
  QuorvelProcess running(sandbox, {});
  const auto [port, key] = open_interface(running);
  ASSERT_FALSE(key.empty()) << running.error_output();
  EventReader events(port, key);

  const auto folder = sandbox.home() / "Incoming";
  std::filesystem::create_directories(folder);
  const auto note = folder / "meeting-notes.txt";
  std::ofstream(note) << "Notes from the planning meeting about the spring garden budget.";
  std::ofstream(folder / ".hidden") << "x";
  std::filesystem::last_write_time(note, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

  QuorvelProcess second(sandbox, {"--organize", folder.string()});
  EXPECT_EQ(second.wait_exit(), 0);
  EXPECT_TRUE(sandbox.log_contains("organize from menu: 1 item(s) → 1 target(s)"));
  // Not onboarded yet: the file is proposed, not moved.
  EXPECT_TRUE(sandbox.log_contains("organize from menu: moved 0, review 1, left 0"));
  EXPECT_TRUE(events.wait_for(R"("event":"quorvel://organized")")) << events.received();
  EXPECT_NE(events.received().find(R"("scanned":1,"proposals":1)"), std::string::npos) << events.received();
  EXPECT_TRUE(std::filesystem::exists(note));

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// The watcher and the background loop: after the loop's first full pass, a screenshot saved into
// the watched Downloads is organised by the next sweep and the interface hears of it.
TEST(Quorvel, FilesSavedIntoAWatchedFolderAreOrganised) {
  Sandbox sandbox;
  const auto downloads = sandbox.home() / "Downloads";
  std::filesystem::create_directories(downloads);
  std::filesystem::create_directories(sandbox.data_dir());
  {
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db.ok());
    Settings settings = default_settings(sandbox.home());
    settings.onboarded = true;
    settings.stabilitySecs = 1;
    settings.watched = {downloads.string()};
    ASSERT_TRUE(store_settings(*db, settings).ok());
  }
  QuorvelProcess running(sandbox, {});
  const auto [port, key] = open_interface(running);
  ASSERT_FALSE(key.empty()) << running.error_output();
  EventReader events(port, key);
  // The loop starts after 8 s with a full pass, which stamps the last scan when it ends.
  const BridgeClient bridge(port, key);
  ASSERT_TRUE(wait_until([&] { return bridge.invoke("get_settings").body.find(R"("lastScan":null)") == std::string::npos; }))
      << "the first full pass did not end within a minute";

  const auto shot = downloads / "Screenshot 2024-05-02 at 10.15.00.png";
  std::ofstream(shot, std::ios::binary) << png_bytes(1440, 900);
  EXPECT_TRUE(events.wait_for(R"("event":"quorvel://updated","payload":{"scanned":1)"))
      << events.received();
  EXPECT_FALSE(std::filesystem::exists(shot));

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// Runs `argv` in `folder` with the sandbox's environment; its exit status, or -1.
int run_in_folder(const Sandbox& sandbox, const std::filesystem::path& folder, std::vector<std::string> argv) {
  auto environment = sandbox.environment();
  environment.push_back("PATH=/usr/bin:/bin");
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args, envp;
    for (auto& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Quorvel, TheFileManagerScriptHandsTheSelectionOver) {
  Sandbox sandbox;
  QuorvelProcess running(sandbox, {"--hidden"});
  PageSession page(launch_address(running));
  ASSERT_FALSE(page.cookie.empty()) << running.error_output();
  const auto script = sandbox.home() / ".local/share/nautilus/scripts/Organize with Quorvel";
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(script); })) << "no file-manager script within a minute";
  auto capabilities = page.invoke("capabilities");
  ASSERT_TRUE(capabilities);
  EXPECT_NE(capabilities->body.find(R"("finderMenu":true)"), std::string::npos) << capabilities->body;

  const auto folder = sandbox.home() / "Incoming";
  std::filesystem::create_directories(folder);
  for (const char* name : {"a b.pdf", "it's.txt", "-x.txt"}) std::ofstream(folder / name) << "Notes about the garden.";
  EXPECT_EQ(run_in_folder(sandbox, folder, {"/bin/sh", script.string(), "a b.pdf", "it's.txt", "-x.txt"}), 0);
  const std::string f = folder.string();
  EXPECT_TRUE(sandbox.log_contains(R"(second launch handed over: [")" QUORVEL_BINARY R"(", "--organize", ")" + f +
                                   R"(/a b.pdf", ")" + f + R"(/it's.txt", ")" + f + R"(/-x.txt"])"));
  EXPECT_TRUE(sandbox.log_contains("organize from menu: 3 item(s) → 3 target(s)"));
  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

TEST(Quorvel, SigtermDuringARunEndsPromptlyAndEveryMoveIsRecorded) {
  Sandbox sandbox;
  {
    std::filesystem::create_directories(sandbox.data_dir());
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(save_setting_value(*db, "settings", R"({"onboarded":true,"finderMenu":false})"));
  }
  const auto folder = sandbox.home() / "Incoming";
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> files;
  for (int n = 0; n < 600; ++n) {
    files.push_back(folder / ("northwind-" + std::to_string(n) + ".txt"));
    std::ofstream(files.back()) << "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-" << n
                                << "\nInvoice date: 12 March 2024\nTotal due: EUR 480.00\nPayment due within 30 days.\n";
    std::filesystem::last_write_time(files.back(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  QuorvelProcess running(sandbox, {"--hidden"});
  ASSERT_FALSE(launch_address(running).empty()) << running.error_output();
  QuorvelProcess second(sandbox, {"--organize", folder.string()});
  EXPECT_EQ(second.wait_exit(), 0);
  auto moved_one = [&] {
    return std::any_of(files.begin(), files.end(), [](const auto& f) { return !std::filesystem::exists(f); });
  };
  ASSERT_TRUE(wait_until(moved_one)) << "the run moved nothing";

  // Ending at once, not after the run: the run is left unfinished (checked below).
  const auto signalled = std::chrono::steady_clock::now();
  running.send_signal(SIGTERM);
  EXPECT_TRUE(running.wait_exit().has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(30));

  // Every file that left its place has its action (start-up would settle a move still journalled).
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  ASSERT_TRUE(db);
  std::set<std::string> recorded;
  ASSERT_TRUE(db->for_each_row("SELECT src FROM actions", [&](const Statement& row) { recorded.insert(row.text(0)); }));
  std::set<std::string> journalled;
  (void)db->for_each_row("SELECT src FROM file_intents", [&](const Statement& row) { journalled.insert(row.text(0)); });
  size_t left = 0;
  for (const auto& file : files) {
    if (std::filesystem::exists(file)) {
      ++left;
      continue;
    }
    EXPECT_TRUE(recorded.count(file.string()) || journalled.count(file.string())) << file;
  }
  EXPECT_GT(left, 0u) << "the run ended before the signal, so it showed nothing";
}

// A move to the Trash killed between the rename and its record is recorded at the next start, and
// the record the Trash wrote for a move killed before its rename is dropped.
TEST(Quorvel, StartUpSettlesMovesToTheTrashCutShortByAKill) {
  Sandbox sandbox;
  const auto trash = sandbox.home() / ".local/share/Trash";
  const auto moved = sandbox.home() / "Media/moved.bin";
  const auto stayed = sandbox.home() / "Media/stayed.bin";
  std::filesystem::create_directories(moved.parent_path());
  std::filesystem::create_directories(trash / "files");
  std::filesystem::create_directories(trash / "info");
  std::string session;
  {
    std::filesystem::create_directories(sandbox.data_dir());
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(save_setting_value(*db, "settings", R"({"onboarded":true,"finderMenu":false})"));
    const SystemClock clock;
    session = create_session(*db, SessionKind::trash, "Moved to the Trash", clock).value();
    for (const auto& item : {moved, stayed}) {
      std::ofstream(item) << item.filename().string();
      FileIntent intent;
      intent.action.session_id = session;
      intent.action.kind = ActionKind::trash;
      intent.action.src = item.string();
      intent.action.category = "Large file";
      intent.item = item.string();
      ASSERT_TRUE(identify_item(intent));
      ASSERT_TRUE(record_file_intent(*db, intent));
      std::ofstream(trash / "info" / (item.filename().string() + ".trashinfo")) << "[Trash Info]\nPath=" << item.string()
                                                                                 << "\nDeletionDate=2026-12-16T10:00:00\n";
    }
  }
  std::filesystem::rename(moved, trash / "files/moved.bin");

  QuorvelProcess running(sandbox, {"--hidden"});
  ASSERT_FALSE(launch_address(running).empty()) << running.error_output();
  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);

  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  ASSERT_TRUE(db);
  std::vector<std::string> actions;
  ASSERT_TRUE(db->for_each_row("SELECT src || ' > ' || dst FROM actions", [&](const Statement& row) {
    actions.push_back(row.text(0));
  }));
  EXPECT_EQ(actions, std::vector<std::string>{moved.string() + " > " + (trash / "files/moved.bin").string()});
  EXPECT_TRUE(std::filesystem::exists(trash / "info/moved.bin.trashinfo"));
  EXPECT_FALSE(std::filesystem::exists(trash / "info/stayed.bin.trashinfo"));
  EXPECT_TRUE(std::filesystem::exists(stayed));
  int64_t left = -1;
  ASSERT_TRUE(db->for_each_row("SELECT COUNT(*) FROM file_intents", [&](const Statement& row) { left = row.integer(0); }));
  EXPECT_EQ(left, 0);
}

// The program killed with SIGKILL at different moments while it empties the archive into the
// Trash: after the next start every file is there once, in the archive or in the Trash, no Trash
// record is left without its item, and nothing is left journalled.
TEST(Quorvel, KilledWhileEmptyingTheArchiveLosesNothingAndLeavesNoTrashRecordBehind) {
  Sandbox sandbox;
  const auto archive = sandbox.home() / "Documents/Quorvel Archive";
  const auto trash = sandbox.home() / ".local/share/Trash";
  {
    std::filesystem::create_directories(sandbox.data_dir());
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(save_setting_value(*db, "settings", R"({"onboarded":true,"finderMenu":false,"allowTrash":true})"));
  }
  std::map<std::string, std::string> contents;
  int cut_short = 0;
  for (const int delay_ms : {0, 5, 40}) {
    std::vector<std::filesystem::path> files;
    for (int n = 0; n < 600; ++n) {
      const std::string key = std::to_string(delay_ms) + "-" + std::to_string(n);
      contents[key] = "archived " + key + " " + std::string(200 + n % 50, 'x');
      files.push_back(archive / (n % 10 == 0 ? "month-" + key + "/file.bin" : "file-" + key + ".bin"));
      std::filesystem::create_directories(files.back().parent_path());
      std::ofstream(files.back()) << contents[key];
    }
    {
      QuorvelProcess running(sandbox, {"--hidden"});
      const std::string address = launch_address(running);
      ASSERT_FALSE(address.empty()) << running.error_output();
      PageSession page(address);
      std::thread emptying([&page] { (void)page.invoke("trash_archive"); });
      const auto moved = [](const auto& f) { return !std::filesystem::exists(f); };
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::none_of(files.begin(), files.end(), moved) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      running.send_signal(SIGKILL);
      emptying.join();
      for (int i = 0; i < 3000 && running.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!std::all_of(files.begin(), files.end(), moved)) ++cut_short;
    }
    QuorvelProcess restarted(sandbox, {"--hidden"});
    ASSERT_FALSE(launch_address(restarted).empty()) << restarted.error_output();
    restarted.send_signal(SIGTERM);
    ASSERT_EQ(restarted.wait_exit(), 0);

    const auto found = files_by_content(sandbox.home(), contents);
    for (const auto& [key, bytes] : contents) {
      const auto at = found.find(key);
      ASSERT_TRUE(at != found.end() && at->second.size() == 1) << "file " << key << " is not there once";
    }
    EXPECT_EQ(trash_records_without_items(trash), std::vector<std::filesystem::path>{}) << "kill after " << delay_ms
                                                                                        << " ms";
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db);
    int64_t left = -1;
    ASSERT_TRUE(
        db->for_each_row("SELECT COUNT(*) FROM file_intents", [&](const Statement& row) { left = row.integer(0); }));
    EXPECT_EQ(left, 0) << "after the kill " << delay_ms << " ms after the first move";
  }
  EXPECT_GT(cut_short, 0) << "every clearing ended before its kill, so none showed anything";
}

TEST(Quorvel, AnUnreadableSettingsRecordIsKeptAndLoggedAndStartUpGoesOn) {
  Sandbox sandbox;
  const std::string stored = R"({"onboarded":true,"watched":["/kept"],"autoThreshold":300})";
  {
    std::filesystem::create_directories(sandbox.data_dir());
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(save_setting_value(*db, "settings", stored));
  }
  QuorvelProcess quorvel(sandbox, {});
  PageSession page(launch_address(quorvel));
  auto settings = page.invoke("get_settings");
  ASSERT_TRUE(settings);
  EXPECT_NE(settings->body.find(R"("onboarded":false)"), std::string::npos) << settings->body;
  EXPECT_TRUE(sandbox.log_contains("settings: the stored record is unreadable (autoThreshold: "));
  quorvel.send_signal(SIGTERM);
  EXPECT_EQ(quorvel.wait_exit(), 0);
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  ASSERT_TRUE(db);
  EXPECT_EQ(**settings_value(*db, "settings_unreadable_1"), stored);
}

// A desktop as far as the program can tell, without one: a display name no server answers (so
// the headless shell is used, with a browser) and stub programs first on PATH that record their
// arguments. The program takes both from this process's environment, restored at the end.
class StubDesktop {
 public:
  explicit StubDesktop(Sandbox& sandbox) : bin_(sandbox.home() / "stub-bin"), saved_path_(std::getenv("PATH")) {
    std::filesystem::create_directories(bin_);
    ::setenv("PATH", (bin_.string() + ":" + saved_path_).c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "quorvel-test-no-such-display", 1);
    sandbox.pass_on("WAYLAND_DISPLAY");
  }
  ~StubDesktop() {
    ::setenv("PATH", saved_path_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
  }
  // A program `name` that writes its arguments, one a line, to `name`.args beside it, runs
  // `more` (a shell script; "$1" is its first argument), then creates `name`.done.
  void add(const std::string& name, const std::string& more = "") const {
    const std::filesystem::path script = bin_ / name;
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << recorded(name, ".args").string() << "'\n"
                          << more << "\ntouch '" << recorded(name, ".done").string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::filesystem::path recorded(const std::string& name, const std::string& what) const { return bin_ / (name + what); }
  // True once the program `name` has run to its end (waits up to kPatience).
  bool ran(const std::string& name) const {
    return wait_until([&] { return std::filesystem::exists(recorded(name, ".done")); });
  }

 private:
  std::filesystem::path bin_;
  std::string saved_path_;
};

// Every local user can read a command line: the browser gets a private file, never the address.
TEST(Quorvel, TheBrowserIsOpenedOnAPrivatePageNotOnTheLaunchAddress) {
  Sandbox sandbox;
  StubDesktop desktop(sandbox);
  desktop.add("xdg-open", "stat -c %a \"$1\" > '" + desktop.recorded("xdg-open", ".mode").string() + "'\ncat \"$1\" > '" +
                              desktop.recorded("xdg-open", ".page").string() + "'");
  QuorvelProcess quorvel(sandbox, {});
  const std::string address = launch_address(quorvel);
  ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address << quorvel.error_output();
  ASSERT_TRUE(desktop.ran("xdg-open")) << "xdg-open was not run within a minute";

  const std::string token = address.substr(address.rfind('/') + 1);
  const std::string args = read_text_file(desktop.recorded("xdg-open", ".args"));
  EXPECT_EQ(args.find(token), std::string::npos) << args;
  EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 1) << args;
  EXPECT_TRUE(args.starts_with("/") && args.ends_with("/launch.html\n")) << args;
  EXPECT_EQ(read_text_file(desktop.recorded("xdg-open", ".mode")), "600\n");
  EXPECT_NE(read_text_file(desktop.recorded("xdg-open", ".page")).find("url=" + address + "\""), std::string::npos);

  quorvel.send_signal(SIGTERM);
  EXPECT_EQ(quorvel.wait_exit(), 0);
}

// Bills as the earlier version stored them: both months of one account read by their account
// number and settled by one month's payment, a bill settled by the next month's paid copy, a bill
// settled by a paid copy since deleted, and the amount of a deleted bill. Opened by this version,
// the wrong settlements are open again and nothing stored is lost or announced again.
TEST(Quorvel, BillsStoredByTheEarlierVersionAreSettledAgainWithoutAnnouncement) {
  Sandbox sandbox;
  std::filesystem::create_directories(sandbox.data_dir());
  const auto at_home = [&](const std::string& relative) { return (sandbox.home() / relative).string(); };
  const int64_t settled_at = static_cast<int64_t>(std::time(nullptr)) - 86'400;
  {
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db.ok());
    Settings settings = default_settings(sandbox.home());
    settings.onboarded = true;
    settings.paused = true;  // nothing is organised: only the dates pass runs
    settings.readExistingDates = false;
    ASSERT_TRUE(store_settings(*db, settings).ok());
    ASSERT_TRUE(save_setting_value(*db, "references", "2").ok());
    ASSERT_TRUE(save_setting_value(*db, "paid_notice_last", std::to_string(settled_at + 60)).ok());
    const auto bill = [](const std::string& month, const std::string& due) {
      return "Stromwerk Energie GmbH\nElectricity bill " + month + " 2027\nAccount No. 4455 6677\nInvoice No. SW-2027-" +
             month + "\nBill To: Erika Muster\nDue date: " + due + "\nTotal amount due: €80.00";
    };
    const std::pair<std::string, std::string> indexed[] = {
        {"Documents/stromwerk-2027-03.pdf", bill("03", "15/04/2027")},
        {"Documents/stromwerk-2027-04.pdf", bill("04", "15/05/2027")},
        {"Documents/stromwerk-2027-04 paid.pdf", bill("04", "15/05/2027") + "\nStatus: Paid"},
        {"Downloads/payment.pdf", "Stromwerk Energie GmbH\nAccount No. 4455 6677\nInvoice No. SW-2027-03\n"
                                  "Payment received with thanks"},
        {"Documents/phone-bill-2025-3.pdf", "Mobile phone invoice\nDue date: 10/04/2025\nAmount due: €25.00"},
        {"Documents/phone-bill-2025-4 paid.pdf", "Mobile phone invoice\nDue date: 10/05/2025\nStatus: Paid"},
    };
    for (const auto& [relative, text] : indexed) {
      std::filesystem::create_directories((sandbox.home() / relative).parent_path());
      std::ofstream(sandbox.home() / relative) << text;
      ASSERT_TRUE(db->execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                              "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', ?3, 1, ?4, 1)",
                              at_home(relative), std::filesystem::path(relative).filename().string(),
                              static_cast<int64_t>(text.size()), text)
                      .ok());
    }
    struct Row {
      const char* path;
      const char* date;
      std::optional<std::string> reference, amount, paid_by;
    };
    const Row rows[] = {
        {"Documents/stromwerk-2027-03.pdf", "2027-04-15", "Account No. 4455 6677", "€80", "Downloads/payment.pdf"},
        {"Documents/stromwerk-2027-04.pdf", "2027-05-15", "Account No. 4455 6677", "€80", "Downloads/payment.pdf"},
        {"Documents/phone-bill-2025-3.pdf", "2025-04-10", std::nullopt, "€25", "Documents/phone-bill-2025-4 paid.pdf"},
        {"Documents/water-2027-02.pdf", "2027-03-01", "Invoice No. W-7781", "€41", "Downloads/water-2027-02 paid.pdf"},
        {"Documents/gym-2027-01.pdf", "2027-01-05", std::nullopt, "€25", std::nullopt},
    };
    for (const Row& row : rows) {
      std::optional<std::string> paid_by;
      if (row.paid_by) paid_by = at_home(*row.paid_by);
      ASSERT_TRUE(db->execute("INSERT INTO deadlines (path, kind, date, what, created, reference, amount, dismissed, "
                              "paid_by, paid_at) VALUES (?1, 'due', ?2, 'Bill', 1, ?3, ?4, ?5, ?6, ?7)",
                              at_home(row.path), row.date, row.reference, row.amount, paid_by ? 1 : 0, paid_by,
                              paid_by ? std::optional<int64_t>(settled_at) : std::nullopt)
                      .ok());
    }
  }
  QuorvelProcess running(sandbox, {"--hidden"});
  const auto [port, key] = open_interface(running);
  ASSERT_FALSE(key.empty()) << running.error_output();
  BridgeClient bridge(port, key);

  // The loop's first dates pass comes about 8 s after the start; it reads the bills again.
  const auto listed = [&] {
    std::map<std::string, std::string> bills;  // name -> "reference | amount | done | paid by"
    const HttpReply reply = bridge.invoke("dated_documents");
    if (reply.status != 200) return bills;
    const auto list = nlohmann::json::parse(reply.body, nullptr, false);
    if (!list.is_array()) return bills;
    for (const auto& d : list) {
      const auto text = [&](const char* field) { return d[field].is_null() ? "-" : d[field].get<std::string>(); };
      bills[d["name"].get<std::string>()] = text("reference") + " | " + text("amount") + " | " +
                                           (d["done"].get<bool>() ? "done" : "open") + " | " + text("paidBy");
    }
    return bills;
  };
  std::map<std::string, std::string> bills;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < give_up) {
    bills = listed();
    if (bills["stromwerk-2027-04.pdf"].ends_with("stromwerk-2027-04 paid.pdf")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_EQ(bills, (std::map<std::string, std::string>{
                       {"stromwerk-2027-03.pdf", "Invoice No. SW-2027-03 | €80 | done | payment.pdf"},
                       {"stromwerk-2027-04.pdf", "Invoice No. SW-2027-04 | €80 | done | stromwerk-2027-04 paid.pdf"},
                       {"phone-bill-2025-3.pdf", "- | €25 | open | -"},
                       {"water-2027-02.pdf", "Invoice No. W-7781 | €41 | done | water-2027-02 paid.pdf"},
                       {"gym-2027-01.pdf", "- | €25 | open | -"},
                   }));
  // The pass that read them again announced nothing: every bill it settled was paid before.
  EXPECT_EQ(read_text_file(sandbox.log_path()).find("settled"), std::string::npos) << read_text_file(sandbox.log_path());

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

TEST(Quorvel, ADatabaseThatCannotBeOpenedIsShownInADialog) {
  Sandbox sandbox;
  StubDesktop desktop(sandbox);
  desktop.add("zenity");
  std::filesystem::create_directories(sandbox.data_dir() / "quorvel.db");
  QuorvelProcess quorvel(sandbox, {});
  EXPECT_EQ(quorvel.wait_exit(), 101);
  ASSERT_TRUE(desktop.ran("zenity")) << "no dialog was shown";
  const std::string args = read_text_file(desktop.recorded("zenity", ".args"));
  EXPECT_TRUE(args.starts_with("--error\n")) << args;
  EXPECT_NE(args.find("--text=Quorvel couldn't start: the database \"" + (sandbox.data_dir() / "quorvel.db").string() +
                      "\" could not be opened"),
            std::string::npos)
      << args;
}

TEST(Quorvel, ADatabaseThatCannotBeOpenedStopsStartUp) {
  Sandbox sandbox;
  std::filesystem::create_directories(sandbox.data_dir() / "quorvel.db");
  QuorvelProcess quorvel(sandbox, {});
  EXPECT_EQ(quorvel.wait_exit(), 101);
  const std::string named = "the database \"" + (sandbox.data_dir() / "quorvel.db").string() + "\" could not be opened";
  EXPECT_NE(quorvel.error_output().find("Failed to setup app: " + named), std::string::npos) << quorvel.error_output();
  EXPECT_TRUE(sandbox.log_contains("started ["));
  EXPECT_TRUE(sandbox.log_contains(named));
}

}  // namespace
}  // namespace quorvel::testing
