// The application's own commands through the bridge: version, capabilities, the crash record,
// start at login, the test notification, stopping a disk-space scan and the image-tool request.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/build_info.h"
#include "commands/commands_test_fixture.h"
#include "service/pending_notices.h"
#include "space/storage_scan_flags.h"
#include "understand/ocr/ocr_helper.h"
#include "support/patience.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;
using AppCommandsTest = testing::CommandsTest;

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// command reads it. Binary mode keeps the newlines as given and trunc replaces an earlier record.
void write_crash(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Both expected values come from the functions the command itself asks, so the test holds with or
// without ping endpoints in the build.
TEST_F(AppCommandsTest, AppInfoAnswersTheBuildsVersionAndWhetherPingsAreConfigured) {
  EXPECT_EQ(call("app_info"), (ordered_json{{"version", quorvel_version()},
                                            {"statsEnabled", !usage_ping_endpoints().empty()}}));
}

TEST_F(AppCommandsTest, CapabilitiesAskTheToolAndTheFileManagerActions) {
  // The menu actions are looked for in the temporary home, which has none until the next call
  // installs them; the tool's answer is compared with the helper's own rather than a fixed value.
  EXPECT_EQ(call("capabilities"), (ordered_json{{"ocr", ocr_helper_path().has_value()}, {"finderMenu", false}}));
  EXPECT_EQ(call("set_finder_menu", R"({"on":true})"), true);  // installs them in the temporary home
  EXPECT_EQ(call("capabilities")["finderMenu"], true);
}

TEST_F(AppCommandsTest, TakeCrashHandsTheRecordOverOnce) {
  write_crash(logs.crash(), "Quorvel 0.1.0 stopped unexpectedly\n\n  0: frame\n");
  EXPECT_EQ(call("take_crash"), "Quorvel 0.1.0 stopped unexpectedly\n\n  0: frame\n");
  EXPECT_FALSE(std::filesystem::exists(logs.crash()));
  // The first call removed the file, so the second finds no record and answers null.
  EXPECT_EQ(call("take_crash"), nullptr);

  // A record of nothing but white space is answered like a missing one, yet its file still goes.
  write_crash(logs.crash(), " \n\t\n");
  EXPECT_EQ(call("take_crash"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(logs.crash()));
}

TEST_F(AppCommandsTest, AutostartIsSwitchedAndAskedAgain) {
  EXPECT_EQ(call("get_autostart"), false);
  EXPECT_EQ(call("set_autostart", R"({"enabled":true})"), true);
  EXPECT_EQ(call("get_autostart"), true);
  EXPECT_EQ(call("set_autostart", R"({"enabled":false})"), false);

  // A failed switch returns its error before the state is asked again, so the body is the error's
  // sentence instead of true or false.
  fixture.autostart.enable_error = "couldn't write the autostart entry";
  const auto failed = client.invoke("set_autostart", R"({"enabled":true})");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "couldn't write the autostart entry");
  EXPECT_EQ(call("get_autostart"), false);
}

TEST_F(AppCommandsTest, TestNotificationRevealsTheDownloadsFolderWhenClicked) {
  EXPECT_EQ(call("test_notification"), nullptr);
  // The notice posts on a thread of its own, which logs once the server's id leads to its action.
  const std::string sent_line = "notification “Notifications are on” sent";
  ASSERT_TRUE(testing::wait_until([&] { return testing::read_text_file(logs.log()).find(sent_line) != std::string::npos; }))
      << "no notice sent within a minute";
  const auto sent = notifier.posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].title, "Notifications are on");
  EXPECT_EQ(sent[0].body, "Quorvel will tell you where files go — click to see your Downloads");
  // The notice is followed in two steps, as a click would be: from the server's id of the first
  // post to the request, then from the request to its action.
  const auto request = pending_notices().request_of(1);
  ASSERT_TRUE(request);
  const auto action = pending_notices().find(*request);
  ASSERT_TRUE(action && std::holds_alternative<NoticeAction::Reveal>(action->kind));
  EXPECT_EQ(std::get<NoticeAction::Reveal>(action->kind).path, (home().home() / "Downloads").string());
}

TEST_F(AppCommandsTest, StorageCancelSetsTheScansCancelFlag) {
  // Cleared first so that the true below can only come from the command, and cleared again at the
  // end because the flag outlives the test.
  storage_scan_cancel() = false;
  EXPECT_EQ(call("storage_cancel"), nullptr);
  EXPECT_TRUE(storage_scan_cancel().load());
  // Asking for a stop does not mark a scan as running.
  EXPECT_FALSE(storage_scan_running().load());
  storage_scan_cancel() = false;
}

// Nothing here places a request in the slot, so each take finds none and answers null.
TEST_F(AppCommandsTest, TheImageToolRequestSlotIsAlwaysEmpty) {
  EXPECT_EQ(call("take_menu_images"), nullptr);
  EXPECT_EQ(call("take_menu_images"), nullptr);
}

}  // namespace
}  // namespace quorvel
