// The whole program, as a user starts it: one process per user, the page served on loopback,
// later launches handed over, and start-up failures ending with status 101.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <atomic>
#include <thread>

#include "app/db/database.h"
#include "app/db/markers.h"
#include "app/db/query.h"
#include "app/settings/settings.h"
#include "e2e/quorvel_process.h"
#include "engine/ledger/intent_journal.h"
#include "platform/unique_fd.h"
#include "support/image_bytes.h"
#include "support/killed_child.h"
#include "support/bridge_client.h"
#include "support/engine/ledger_rows.h"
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

// Stores the settings of an onboarded user who watches only `downloads`, where a file settles after
// `stability_secs`.
Status watch_downloads(const Sandbox& sandbox, const std::filesystem::path& downloads, uint64_t stability_secs) {
  std::filesystem::create_directories(downloads);
  std::filesystem::create_directories(sandbox.data_dir());
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  if (!db) return db.error();
  Settings settings = default_settings(sandbox.home());
  settings.onboarded = true;
  settings.stabilitySecs = stability_secs;
  settings.watched = {downloads.string()};
  return store_settings(*db, settings);
}

// The watcher and the background loop: after the loop's first full pass, a screenshot saved into
// the watched Downloads is organised by the next sweep and the interface hears of it.
TEST(Quorvel, FilesSavedIntoAWatchedFolderAreOrganised) {
  Sandbox sandbox;
  const auto downloads = sandbox.home() / "Downloads";
  ASSERT_TRUE(watch_downloads(sandbox, downloads, 1).ok());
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

// Files saved into the watched folder just before and in the first seconds after start are not yet
// settled when the first full pass runs; each is still organised once it settles, with no later
// event to prompt a look. Settling takes longer than the wait before the first pass.
TEST(Quorvel, FilesSavedAroundStartUpAreOrganisedOnceTheySettle) {
  Sandbox sandbox;
  const auto downloads = sandbox.home() / "Downloads";
  ASSERT_TRUE(watch_downloads(sandbox, downloads, 12).ok());
  const auto save = [&](int second) {
    const auto shot = downloads / ("Screenshot 2024-05-02 at 10.15.0" + std::to_string(second) + ".png");
    // Each of its own size: pictures of the same bytes would be duplicates, left for a day.
    std::ofstream(shot, std::ios::binary) << png_bytes(640 + second, 480);
    return shot;
  };
  std::vector<std::filesystem::path> shots = {save(0)};  // saved before the program starts
  QuorvelProcess running(sandbox, {});
  shots.push_back(save(1));
  for (const int second : {2, 4}) {
    std::this_thread::sleep_for(std::chrono::seconds(second == 2 ? 1 : 2));
    shots.push_back(save(second));
  }
  const auto [port, key] = open_interface(running);
  ASSERT_FALSE(key.empty()) << running.error_output();
  const auto left = [&] {
    std::string names;
    for (const auto& shot : shots) {
      if (std::filesystem::exists(shot)) names += " " + shot.filename().string();
    }
    return names;
  };
  EXPECT_TRUE(wait_until([&] { return left().empty(); }, std::chrono::minutes(3)))
      << "still in the watched folder three minutes after start:" << left();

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

// A record another version wrote, with one field this one cannot read: that field takes its
// default, every other one (the protections first) keeps its value, organising waits, and the
// user is told on Home which setting was reset.
TEST(Quorvel, ASettingsRecordWithOneUnreadableFieldKeepsTheRestAndTellsTheUser) {
  Sandbox sandbox;
  const std::string stored =
      R"({"onboarded":true,"watched":["/kept"],"protectedPaths":["/home/ann/Private"],"neverTouch":["*.key"],)"
      R"("staleDays":"many"})";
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
  const auto read = nlohmann::json::parse(settings->body);
  EXPECT_EQ(read["onboarded"], true);
  EXPECT_EQ(read["watched"], nlohmann::json::array({"/kept"}));
  EXPECT_EQ(read["protectedPaths"], nlohmann::json::array({"/home/ann/Private"}));
  EXPECT_EQ(read["neverTouch"], nlohmann::json::array({"*.key"}));
  EXPECT_EQ(read["staleDays"], 21);
  EXPECT_EQ(read["paused"], true);
  auto status = page.invoke("get_status");
  ASSERT_TRUE(status);
  EXPECT_EQ(nlohmann::json::parse(status->body)["settingsReset"],
            "Quorvel couldn't read these settings and put them back to their defaults: Suggest removing old "
            "installers after. Organizing is paused until you check them in Preferences.")
      << status->body << read_text_file(sandbox.log_path());
  EXPECT_TRUE(sandbox.log_contains("settings: the stored record is not wholly readable (staleDays: "));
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

// A database in the sandbox's data folder for an onboarded user whose organising is paused, so
// that only the dates pass runs: what an earlier version leaves for the next one to open.
Result<Database> database_for_dates_only(const Sandbox& sandbox) {
  std::filesystem::create_directories(sandbox.data_dir());
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  if (!db) return db;
  Settings settings = default_settings(sandbox.home());
  settings.onboarded = true;
  settings.paused = true;
  settings.readExistingDates = false;
  if (auto stored = store_settings(*db, settings); !stored) return stored.error();
  return db;
}

// Writes the document below the home and indexes it with its text.
void index_document(const Database& db, const Sandbox& sandbox, const std::string& relative, const std::string& text) {
  const std::filesystem::path path = sandbox.home() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
  ASSERT_TRUE(db.execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                         "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', ?3, 1, ?4, 1)",
                         path.string(), path.filename().string(), static_cast<int64_t>(text.size()), text)
                  .ok());
}

// The answer of `dated_documents` by name, each record written by `describe`, once `ready` holds
// of it (the loop's first dates pass comes about 8 s after the start), or as it is after 90 s.
std::map<std::string, std::string> dated_documents_by_name(
    const BridgeClient& bridge, const std::function<std::string(const nlohmann::json&)>& describe,
    const std::function<bool(std::map<std::string, std::string>&)>& ready) {
  std::map<std::string, std::string> documents;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < give_up) {
    documents.clear();
    const HttpReply reply = bridge.invoke("dated_documents");
    const auto list = nlohmann::json::parse(reply.status == 200 ? reply.body : "", nullptr, false);
    if (list.is_array()) {
      for (const auto& d : list) documents[d["name"].get<std::string>()] = describe(d);
    }
    if (ready(documents)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return documents;
}

// A text field of a dated document, "-" when it is null.
std::string field_text(const nlohmann::json& document, const char* field) {
  return document[field].is_null() ? "-" : document[field].get<std::string>();
}

// Bills as an earlier version stored them: both months of one account read by their account
// number and settled by one month's payment, a bill settled by the next month's paid copy, a bill
// settled by a paid copy since deleted, and the amount of a deleted bill. Opened by this version,
// the wrong settlements are open again and nothing stored is lost; a payment that names a bill
// without its amount, and a paid copy that still states its amount due, only ask ("looks paid");
// that copy is the same bill, and adds no row of its own.
TEST(Quorvel, BillsStoredByAnEarlierVersionAreSettledAgain) {
  Sandbox sandbox;
  const auto at_home = [&](const std::string& relative) { return (sandbox.home() / relative).string(); };
  const int64_t settled_at = static_cast<int64_t>(std::time(nullptr)) - 86'400;
  {
    auto db = database_for_dates_only(sandbox);
    ASSERT_TRUE(db.ok());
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
    for (const auto& [relative, text] : indexed) index_document(*db, sandbox, relative, text);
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

  // The first dates pass reads the bills again; each as "reference | amount | done | paid by |
  // looks paid by".
  auto bills = dated_documents_by_name(
      bridge,
      [](const nlohmann::json& d) {
        return field_text(d, "reference") + " | " + field_text(d, "amount") + " | " +
               (d["done"].get<bool>() ? "done" : "open") + " | " + field_text(d, "paidBy") + " | " +
               field_text(d, "looksPaid");
      },
      [](auto& bills) { return bills["stromwerk-2027-04.pdf"].ends_with("stromwerk-2027-04 paid.pdf"); });
  EXPECT_EQ(bills,
            (std::map<std::string, std::string>{
                {"stromwerk-2027-03.pdf", "Invoice No. SW-2027-03 | €80 | open | - | payment.pdf"},
                {"stromwerk-2027-04.pdf", "Invoice No. SW-2027-04 | €80 | open | - | stromwerk-2027-04 paid.pdf"},
                {"phone-bill-2025-3.pdf", "- | €25 | open | - | -"},
                {"water-2027-02.pdf", "Invoice No. W-7781 | €41 | done | water-2027-02 paid.pdf | -"},
                {"gym-2027-01.pdf", "- | €25 | open | - | -"},
            }));

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// A database as the last version left it: its one-time steps done, amounts in every form it
// stored (some cleared where the document was still indexed), a bill it opened again keeping its
// paid time, and another opened again whose paid copy is in the index. Opened by this version, no
// stored amount is lost, the cleared ones are read again, the bill paid for real is announced and
// the one still open carries no paid time.
TEST(Quorvel, ADatabaseOfTheLastVersionKeepsEveryValueAndAnnouncesARealPayment) {
  Sandbox sandbox;
  const auto at_home = [&](const std::string& relative) { return (sandbox.home() / relative).string(); };
  const int64_t settled_at = static_cast<int64_t>(std::time(nullptr)) - 86'400;
  {
    auto db = database_for_dates_only(sandbox);
    ASSERT_TRUE(db.ok());
    for (const char* step : {"references", "bill_readings", "amounts", "amount forms", "reader"}) {
      ASSERT_TRUE(save_setting_value(*db, step, "2").ok());
    }
    ASSERT_TRUE(save_setting_value(*db, "paid_notice_last", std::to_string(settled_at + 60)).ok());
    const std::pair<std::string, std::string> indexed[] = {
        {"Documents/rent-2027-02.txt", "Harbour Lettings\nDue date: 01/02/2027\nAmount due: €1,234"},
        {"Documents/loan-2027.txt", "Northbank\nDue date: 01/03/2027\nAmount due: €250,000"},
        {"Documents/import-2027.txt", "Porto Trading\nDue date: 10/03/2027\nAmount due: 1.234,56 R$"},
        {"Documents/volta-2027-01.txt",
         "Volta Power\nInvoice No. VP-2027-01\nDue date: 20/01/2027\nTotal amount due: £44.90"},
        {"Documents/volta-2027-01 receipt.txt",
         "Volta Power\nPayment receipt\nInvoice No. VP-2027-01\nAmount paid: £44.90\nPayment received with thanks"},
        {"Documents/gas-2027-01.txt", "Lumen Gas\nInvoice No. LG-2027-0107\nDue date: 25/01/2027\nAmount due: £63.15"},
    };
    for (const auto& [relative, text] : indexed) index_document(*db, sandbox, relative, text);
    struct Row {
      const char* path;
      const char* date;
      std::optional<std::string> reference, amount;
      std::optional<int64_t> paid_at{};  // kept by a bill the last version opened again
    };
    const Row rows[] = {
        {"Documents/rent-2027-02.txt", "2027-02-01", std::nullopt, std::nullopt},  // cleared by the last version
        {"Documents/loan-2027.txt", "2027-03-01", std::nullopt, std::nullopt},
        {"Documents/import-2027.txt", "2027-03-10", std::nullopt, "$1,234.56"},
        {"Documents/volta-2027-01.txt", "2027-01-20", "Invoice No. VP-2027-01", "£44.90", settled_at},
        {"Documents/gas-2027-01.txt", "2027-01-25", "Invoice No. LG-2027-0107", "£63.15", settled_at},
        // Documents since deleted: whatever form their amount has, it stays.
        {"Documents/old-deposit.txt", "2027-02-15", std::nullopt, "€12,500"},
        {"Documents/old-water.txt", "2027-02-16", std::nullopt, "€98,40"},
        {"Documents/old-school.txt", "2027-02-17", std::nullopt, "₹1,23,456"},
        {"Documents/old-fee.txt", "2027-02-18", std::nullopt, "12,50 zł"},
    };
    for (const Row& row : rows) {
      ASSERT_TRUE(db->execute("INSERT INTO deadlines (path, kind, date, what, created, reference, amount, paid_at) "
                              "VALUES (?1, 'due', ?2, 'Bill', 1, ?3, ?4, ?5)",
                              at_home(row.path), row.date, row.reference, row.amount, row.paid_at)
                      .ok());
    }
  }
  QuorvelProcess running(sandbox, {"--hidden"});
  const auto [port, key] = open_interface(running);
  ASSERT_FALSE(key.empty()) << running.error_output();
  BridgeClient bridge(port, key);

  // Each as "amount | done".
  auto bills = dated_documents_by_name(
      bridge,
      [](const nlohmann::json& d) {
        return field_text(d, "amount") + " | " + (d["done"].get<bool>() ? "done" : "open");
      },
      [](auto& bills) { return bills["volta-2027-01.txt"].ends_with("done"); });
  EXPECT_EQ(bills, (std::map<std::string, std::string>{
                       {"rent-2027-02.txt", "€1,234 | open"},
                       {"loan-2027.txt", "€250,000 | open"},
                       {"import-2027.txt", "1.234,56 R$ | open"},
                       {"volta-2027-01.txt", "£44.90 | done"},
                       {"gas-2027-01.txt", "£63.15 | open"},
                       {"old-deposit.txt", "€12,500 | open"},
                       {"old-water.txt", "€98,40 | open"},
                       {"old-school.txt", "₹1,23,456 | open"},
                       {"old-fee.txt", "12,50 zł | open"},
                   }));
  EXPECT_TRUE(sandbox.log_contains("settled: Marked paid: ") && sandbox.log_contains("· £44.90"))
      << read_text_file(sandbox.log_path());
  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);

  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  ASSERT_TRUE(db.ok());
  auto unpaid = query_optional_integer(*db, "SELECT count(*) FROM deadlines WHERE path = ?1 AND paid_at IS NULL",
                                       at_home("Documents/gas-2027-01.txt"));
  ASSERT_TRUE(unpaid.ok());
  EXPECT_EQ(*unpaid, 1);  // still open: no paid time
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

// A database with enough recorded moves to span many pages; its page size and the first page of
// `table`.
struct FilledDatabase {
  int64_t page_size = 0;
  int64_t root_page = 0;
};

FilledDatabase fill_database(const std::filesystem::path& path, const std::string& table) {
  std::filesystem::create_directories(path.parent_path());
  auto db = open_database(path);
  EXPECT_TRUE(db);
  EXPECT_TRUE(db->transaction([&]() -> Status {
    for (int64_t i = 1; i <= 3000; ++i) {
      const std::string name = "file" + std::to_string(i);
      testing::ledger_action(*db, NewAction{"s", std::nullopt, ActionKind::move, "/home/ann/Downloads/" + name,
                                            "/home/ann/Documents/" + name, "Invoice", 100, {}, std::nullopt},
                             i);
    }
    return {};
  }));
  EXPECT_TRUE(db->exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
      "INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) "
      "SELECT '/home/ann/Documents/file' || i, 'file' || i, 'pdf', 'pdf', 'Invoice', 100, i, i FROM n"));
  FilledDatabase filled;
  EXPECT_TRUE(db->for_each_row("PRAGMA page_size", [&](const Statement& row) { filled.page_size = row.integer(0); }));
  EXPECT_TRUE(db->for_each_row(
      "SELECT rootpage FROM sqlite_schema WHERE name = ?1", [&](const Statement& row) { filled.root_page = row.integer(0); },
      table));
  return filled;  // closing the connection copies its log into the file
}

void overwrite(const std::filesystem::path& path, int64_t offset, size_t length) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  file.write(bytes.data(), static_cast<std::streamsize>(length));
}

// A damaged page among the recorded moves: the start stops with a sentence naming the file, which
// stays as it was.
TEST(Quorvel, ADatabaseWithADamagedPageStopsStartUpAndIsKept) {
  const struct {
    const char* what;
    bool mid_file;  // 8 KB in the middle of the file, else the first page of the moves
  } cases[] = {{"a page of actions", false}, {"8 KB mid-file", true}};
  for (const auto& c : cases) {
    Sandbox sandbox;
    const auto path = sandbox.data_dir() / "quorvel.db";
    const FilledDatabase filled = fill_database(path, "actions");
    ASSERT_GT(filled.root_page, 1);
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
    if (c.mid_file) {
      overwrite(path, size / 2, 8192);
    } else {
      overwrite(path, (filled.root_page - 1) * filled.page_size, static_cast<size_t>(filled.page_size));
    }
    const std::string before = read_text_file(path);
    QuorvelProcess quorvel(sandbox, {});
    EXPECT_EQ(quorvel.wait_exit(), 101) << c.what;
    const std::string told = "Quorvel's database at " + path.string() + " is damaged";
    EXPECT_NE(quorvel.error_output().find("Failed to setup app: " + told), std::string::npos)
        << c.what << ": " << quorvel.error_output();
    EXPECT_TRUE(sandbox.log_contains(told)) << c.what;
    EXPECT_EQ(read_text_file(path), before) << c.what;
  }
}

// A stopped connection: even a command that reads answers `told`, the log holds it, and the
// program still ends cleanly.
void expect_work_stopped(const Sandbox& sandbox, QuorvelProcess& quorvel, PageSession& page, const std::string& told) {
  auto status = page.invoke("get_status");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, 500);
  EXPECT_TRUE(status->body.starts_with(told)) << status->body;
  EXPECT_TRUE(sandbox.log_contains(told));
  quorvel.send_signal(SIGTERM);
  EXPECT_EQ(quorvel.wait_exit(), 0);
}

// Damage where the start does not look (the file index, most of a large home's database) is found
// at its first malformed answer: from then on every command says so and nothing more is done.
TEST(Quorvel, DamageFoundWhileRunningStopsTheWorkAndKeepsTheFile) {
  Sandbox sandbox;
  const auto path = sandbox.data_dir() / "quorvel.db";
  const FilledDatabase filled = fill_database(path, "files");
  overwrite(path, (filled.root_page - 1) * filled.page_size, static_cast<size_t>(filled.page_size));
  const std::string before = read_text_file(path);
  QuorvelProcess quorvel(sandbox, {"--hidden"});
  PageSession page(launch_address(quorvel));
  ASSERT_FALSE(page.cookie.empty()) << quorvel.error_output();
  const std::string told = "Quorvel's database at " + path.string() + " is damaged, so Quorvel has stopped changing your files.";
  auto search = page.client.Post("/invoke/search_files", {{"Cookie", page.cookie}}, R"({"query":""})", "application/json");
  ASSERT_TRUE(search);
  EXPECT_EQ(search->status, 500);
  EXPECT_TRUE(search->body.starts_with(told)) << search->body;
  expect_work_stopped(sandbox, quorvel, page, told);  // get_status reads nothing of the file index
  EXPECT_EQ(read_text_file(path), before);
}

// The settings a database file holds.
std::string stored_settings(const std::filesystem::path& path) {
  auto db = open_database(path);
  if (!db) return db.error().message;
  auto stored = settings_value(*db, "settings");
  return stored && *stored ? **stored : std::string();
}

httplib::Result accept_terms(PageSession& page) {
  return page.client.Post("/invoke/accept_terms", {{"Cookie", page.cookie}}, R"({"shareUsage":false})",
                          "application/json");
}

// A start and quit after the database was restored beside the log of the file it replaced, whose
// terms were accepted: the restored file never takes the log's pages, and the log is kept aside.
void expect_next_start_keeps_the_old_log_aside(const Sandbox& sandbox) {
  QuorvelProcess again(sandbox, {"--hidden"});
  ASSERT_FALSE(launch_address(again).empty()) << again.error_output();
  again.send_signal(SIGTERM);
  EXPECT_EQ(again.wait_exit(), 0);
  EXPECT_EQ(stored_settings(sandbox.data_dir() / "quorvel.db").find(R"("acceptedTerms":")"), std::string::npos);
  const auto old_log = sandbox.data_dir() / "quorvel (log of a replaced database).db-wal";
  EXPECT_NE(read_text_file(old_log).find(R"("acceptedTerms":")"), std::string::npos);
}

// A backup tool that restores the database by renaming a copy over it while Quorvel runs: nothing is
// written to the new file, and the new file is never paired with the opened file's log (which
// would make its pages the new file's); what the opened file recorded is kept beside it, and
// every command says so. Killed before it can tell, the next start keeps the old log aside.
TEST(Quorvel, ADatabaseReplacedWhileRunningStopsTheWorkAndKeepsBothFiles) {
  enum class After { write, quit, kill };
  const struct {
    const char* what;
    After after;
  } cases[] = {{"a write after the rename", After::write},
               {"a quit after the rename", After::quit},
               {"a kill after the rename, then a start", After::kill}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox sandbox;
    const auto path = sandbox.data_dir() / "quorvel.db";
    const auto kept = sandbox.data_dir() / "quorvel (in use until replaced).db";
    QuorvelProcess quorvel(sandbox, {"--hidden"});
    PageSession page(launch_address(quorvel));
    ASSERT_FALSE(page.cookie.empty()) << quorvel.error_output();
    ASSERT_EQ(accept_terms(page)->status, 200);  // in the log of the opened file
    ASSERT_TRUE(std::filesystem::exists(path.string() + "-wal"));
    const auto restored = sandbox.data_dir() / "quorvel.db.restored";
    std::filesystem::copy_file(path, restored);  // the file alone, as a backup holds it
    const std::string before = read_text_file(restored);
    std::filesystem::rename(restored, path);

    if (c.after == After::kill) {
      quorvel.send_signal(SIGKILL);
      (void)quorvel.wait_exit();  // killed: no exit status
      ASSERT_FALSE(quorvel.running());
      expect_next_start_keeps_the_old_log_aside(sandbox);
      continue;
    }
    if (c.after == After::write) {
      const std::string told = "Quorvel's database at " + path.string() + " was replaced by another file while Quorvel "
                               "was running, so Quorvel has stopped changing your files.";
      auto accepted = accept_terms(page);
      ASSERT_TRUE(accepted);
      EXPECT_EQ(accepted->status, 500);
      EXPECT_TRUE(accepted->body.starts_with(told)) << accepted->body;
      EXPECT_NE(accepted->body.find("What Quorvel had recorded until then is kept in " + kept.string() + "."),
                std::string::npos)
          << accepted->body;
      expect_work_stopped(sandbox, quorvel, page, told);
    } else {
      quorvel.send_signal(SIGTERM);
      EXPECT_EQ(quorvel.wait_exit(), 0);
    }
    EXPECT_EQ(read_text_file(path), before);
    for (const char* log : {"-wal", "-shm"}) {
      EXPECT_FALSE(std::filesystem::exists(path.string() + log)) << log;
    }
    EXPECT_NE(stored_settings(kept).find(R"("acceptedTerms":")"), std::string::npos);
    EXPECT_EQ(stored_settings(path).find(R"("acceptedTerms":")"), std::string::npos);
  }
}

// A backup restored while Quorvel is not running, beside the log the last run left: the next start
// reads the restored file as it is and keeps the log aside.
TEST(Quorvel, ABackupRestoredWhileQuorvelIsNotRunningIsNotPairedWithTheOldLog) {
  Sandbox sandbox;
  const auto path = sandbox.data_dir() / "quorvel.db";
  const auto backup = sandbox.data_dir() / "quorvel.db.backup";
  {
    QuorvelProcess first(sandbox, {"--hidden"});
    PageSession page(launch_address(first));
    ASSERT_FALSE(page.cookie.empty()) << first.error_output();
    std::filesystem::copy_file(path, backup);
    ASSERT_EQ(accept_terms(page)->status, 200);
    first.send_signal(SIGTERM);
    ASSERT_EQ(first.wait_exit(), 0);
  }
  ASSERT_NE(read_text_file(path.string() + "-wal").find(R"("acceptedTerms":")"), std::string::npos);
  std::filesystem::rename(backup, path);
  expect_next_start_keeps_the_old_log_aside(sandbox);
}

// A database emptied to 0 bytes where the folder shows earlier use is not a new install.
TEST(Quorvel, AnEmptiedDatabaseOfAUsedFolderStopsStartUp) {
  Sandbox sandbox;
  {
    QuorvelProcess first(sandbox, {"--hidden"});
    PageSession page(launch_address(first));
    auto accepted = accept_terms(page);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    first.send_signal(SIGTERM);
    ASSERT_EQ(first.wait_exit(), 0);
  }
  const auto path = sandbox.data_dir() / "quorvel.db";
  std::filesystem::resize_file(path, 0);
  QuorvelProcess again(sandbox, {});
  EXPECT_EQ(again.wait_exit(), 101);
  EXPECT_NE(again.error_output().find("Quorvel's database at " + path.string() +
                                      " is empty, though Quorvel was used before, so it has not started as a new "
                                      "install."),
            std::string::npos)
      << again.error_output();
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// Another login session, sudo -E or a cron job give a launch another runtime folder: the home
// still has one instance, and the launch is handed to it.
TEST(Quorvel, OneHomeHasOneInstanceWhateverTheRuntimeFolder) {
  Sandbox sandbox;
  QuorvelProcess running(sandbox, {"--hidden"});
  ASSERT_FALSE(launch_address(running).empty()) << running.error_output();
  sandbox.use_runtime_folder("another-session");
  QuorvelProcess second(sandbox, {"--organize", "a"});
  EXPECT_EQ(second.wait_exit(), 0) << second.error_output();
  EXPECT_TRUE(sandbox.log_contains(R"(second launch handed over: [")" QUORVEL_BINARY R"(", "--organize", "a"])"));
  EXPECT_TRUE(running.running());
  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// A launch that finds the home taken but cannot reach its instance says why and fails.
TEST(Quorvel, ALaunchThatCannotHandOverSaysWhy) {
  Sandbox sandbox;
  std::filesystem::create_directories(sandbox.data_dir());
  const UniqueFd held(::open((sandbox.data_dir() / "quorvel.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  QuorvelProcess later(sandbox, {});
  EXPECT_EQ(later.wait_exit(), 101);
  EXPECT_NE(later.error_output().find("hand this launch over to a running Quorvel: couldn't reach the running Quorvel"),
            std::string::npos)
      << later.error_output();
}

// A connection to the running program's bridge that sends its request head with the key and then
// its body a byte at a time.
UniqueFd slow_body_connection(int port, const std::string& key, bool chunked) {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return UniqueFd();
  const std::string head = "POST /invoke/get_status HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nContent-Type: application/json\r\nX-Quorvel-Invoke-Key: " + key + "\r\n" +
                           (chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Content-Length: 1000000\r\n\r\n");
  (void)::send(socket.get(), head.data(), head.size(), MSG_NOSIGNAL);
  return socket;
}

// 200 clients holding the key send their bodies slowly; the page's own requests are answered
// meanwhile (how soon: bench/bridge_server_bench.cpp).
TEST(Quorvel, SlowBodiesNeverKeepThePageWaiting) {
  Sandbox sandbox;
  QuorvelProcess quorvel(sandbox, {"--hidden"});
  const auto [port, key] = open_interface(quorvel);
  ASSERT_GT(port, 0) << quorvel.error_output();
  std::vector<UniqueFd> slow;
  for (int i = 0; i < 200; ++i) slow.push_back(slow_body_connection(port, key, i % 2 == 0));
  std::atomic<bool> trickling{true};
  std::thread trickle([&] {
    while (trickling) {
      for (size_t i = 0; i < slow.size(); ++i) {
        const std::string_view piece = i % 2 == 0 ? "1\r\n \r\n" : " ";
        (void)::send(slow[i].get(), piece.data(), piece.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  const BridgeClient page(port, key);
  for (int call = 0; call < 5; ++call) EXPECT_EQ(page.invoke("get_status").status, 200) << "call " << call;
  trickling = false;
  trickle.join();
  quorvel.send_signal(SIGTERM);
  EXPECT_EQ(quorvel.wait_exit(), 0);
}

}  // namespace
}  // namespace quorvel::testing
