// The running program leaves what other programs use or rely on where it is, whichever way its
// moves start without the user approving each: the automatic run at the lowest thresholds, a typed
// request and a file manager's hand-over. Each item waits in Review with its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "e2e/open_bridge.h"
#include "e2e/quorvel_process.h"
#include "support/bridge_client.h"
#include "support/engine/relied_on_items.h"
#include "support/open_file_holder.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Prepares the home before the program starts: items in use or relied on, each paired with the
// reason it should wait for, and settings that let moves run by themselves. The holders last as
// long as the fixture, so the items stay in use through every way of starting a move.
class MoveGateEndToEnd : public ::testing::Test {
 protected:
  MoveGateEndToEnd() {
    items = write_relied_on_items(sandbox.home());
    const fs::path mapped = write("Downloads/route atlas.txt", "Maps of the spring catalogue routes.\n");
    const fs::path deep = write("Downloads/Recordings/2026/raw/take 1.txt", "Dictation of the garden survey.\n");
    write("Downloads/Recordings/summary.txt", "Notes from the planning meeting about the garden survey.\n");
    write("Downloads/Field Work/notes.txt", "Notes from the field day about the garden survey.\n");
    write("Downloads/Field Work/day 2/raw/points.txt", "Survey points of the garden.\n");
    // Each holder is made after write has put its file on disk, as it needs something to open.
    viewer.emplace(mapped, O_RDONLY, OpenFileHolder::Keep::mapping);
    recorder.emplace(deep, O_WRONLY | O_APPEND);
    shell.emplace(sandbox.home() / "Downloads/Field Work/day 2/raw", O_RDONLY, OpenFileHolder::Keep::working_folder);
    write("Downloads/Night Jobs/summary.txt", "Notes from the planning meeting about the nightly export.\n");
    runner.emplace(write("Downloads/Night Jobs/export.py", "import time\ntime.sleep(600)\n"), O_RDONLY,
                   OpenFileHolder::Keep::argument);
    items.push_back({"a document a program keeps mapped", mapped, AskingReason::open_in_program, ""});
    // The expected item is the folder directly under Downloads, not the open file deep inside it:
    // one file in use must keep the whole folder in place. This one is held with O_WRONLY, hence a
    // different reason from the other three added here.
    items.push_back({"a folder with a file written three levels down", sandbox.home() / "Downloads/Recordings",
                     AskingReason::open_for_writing, ""});
    items.push_back({"a folder a shell works in, two levels down", sandbox.home() / "Downloads/Field Work",
                     AskingReason::open_in_program, ""});
    items.push_back({"a folder holding a script a running program names", sandbox.home() / "Downloads/Night Jobs",
                     AskingReason::open_in_program, ""});
    fs::create_directories(sandbox.data_dir());
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    Settings settings = default_settings(sandbox.home());
    settings.onboarded = true;
    settings.mode = Mode::Automatic;
    // With both thresholds at zero, a low score is no reason to hold an item back, so waiting has
    // to come from its use.
    settings.autoThreshold = 0;
    settings.reviewThreshold = 0;
    settings.watched = {(sandbox.home() / "Downloads").string()};
    // ASSERT macros return from the function and cannot be used in a constructor. The && keeps db
    // from being dereferenced when opening failed.
    EXPECT_TRUE(db.ok() && store_settings(*db, settings).ok());
  }

  fs::path write(const std::string& relative, const std::string& text) {
    const fs::path file = sandbox.home() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    // Set after the temporary stream has closed, since a later write would renew the time. A
    // month-old file counts as settled, not as still arriving.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
    return file;
  }

  // After the program has ended: every item is in its place and waits with its reason.
  void expect_each_waits() {
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db.ok());
    // Qualified because the member of the same name hides the helper.
    testing::expect_each_waits(*db, items);
  }

  // Declared first, so destroyed last: the holders let go of their files before the sandbox ends.
  Sandbox sandbox;
  std::vector<ReliedOnItem> items;
  // Optional because the files to hold exist only once the constructor body has written them.
  std::optional<OpenFileHolder> viewer;
  std::optional<OpenFileHolder> recorder;
  std::optional<OpenFileHolder> shell;
  std::optional<OpenFileHolder> runner;
};

TEST_F(MoveGateEndToEnd, TheRunningProgramLeavesWhatOthersUseOrRelyOnWhicheverWayMovesStart) {
  // A holder that failed to open would leave its item unused, and the test would then check
  // nothing about it.
  ASSERT_TRUE(viewer->opened() && recorder->opened() && shell->opened() && runner->opened());
  // Beside them, a bill nothing uses: the automatic run moves it.
  const fs::path bill = write("Downloads/northwind invoice.txt",
                              "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-7\nInvoice date: 12 March 2024\n"
                              "Total due: EUR 480.00\nPayment due within 30 days.\n");
  QuorvelProcess running(sandbox, {"--hidden"});
  const BridgeClient bridge = open_bridge(running);
  ASSERT_NE(bridge.port(), 0) << running.error_output();

  const HttpReply scanned = bridge.invoke("scan", R"({"apply":true})");
  EXPECT_EQ(scanned.status, 200) << scanned.body;
  // The bill's move shows that the scan really applies moves; without it, a program that moved
  // nothing would pass the final check.
  EXPECT_FALSE(fs::exists(bill)) << scanned.body;
  const HttpReply asked = bridge.invoke("ask", ordered_json{{"text", "organize my Downloads"}}.dump());
  EXPECT_EQ(asked.status, 200) << asked.body;
  // A second process plays the file manager's part: it exits by itself, and the outcome is looked
  // for in the sandbox's log.
  QuorvelProcess handed_over(sandbox, {"--organize", (sandbox.home() / "Downloads").string()});
  EXPECT_EQ(handed_over.wait_exit(), 0);
  EXPECT_TRUE(sandbox.log_contains("organize from menu: moved")) << running.error_output();

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
  expect_each_waits();
}

}  // namespace
}  // namespace quorvel::testing
