// scan and scan_folder through the bridge over a temporary Downloads folder.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "support/image_bytes.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Each test starts with three files in Downloads: an invoice and a screenshot that can be planned,
// and a fresh installer that is held back. Counts such as scanned 3 and proposals 2 rest on this
// set, so adding a file here changes them.
class OrganizeCommandsTest : public testing::CommandsTest {
 protected:
  OrganizeCommandsTest() {
    use_real_time();
    aged_file("Downloads/invoice-northwind.txt", testing::kInvoiceText);
    aged_file("Downloads/Screenshot 2023-05-01 at 10.00.00.png", testing::png_bytes(1440, 900) + "Screenshot");
    // An age of 600 seconds is well inside the hour an installer is left alone.
    aged_file("Downloads/Setup-Tool-2.1.exe", std::string(4096, 'x'), 600);  // arrived moments ago
    EXPECT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  }
  bool in_downloads(const std::string& name) { return std::filesystem::exists(home().path("Downloads/" + name)); }
  std::optional<int64_t> last_scan() { return fixture.state.current_settings().lastScan; }
};

// The command applies a plan when apply is true and onboarding is done; with the second missing,
// the run just leaves proposals for review.
TEST_F(OrganizeCommandsTest, ScanBeforeOnboardingOnlyPlansEvenWhenAskedToApply) {
  events();
  const ordered_json summary = call("scan", R"({"apply":true})");
  // The numbers add up: 3 scanned are 2 proposals plus 1 untouched installer, and both proposals
  // wait in review. sessionId is null because nothing moved. Comparing the dumped text pins the
  // order of the fields as well.
  EXPECT_EQ(summary.dump(),
            R"({"scanned":3,"proposals":2,"autoApplied":0,"review":2,"untouched":1,"duplicates":0,"cleanup":0,)"
            R"("reclaimableBytes":0,"sessionId":null,"byCategory":[{"category":"Invoice","count":1},)"
            R"({"category":"Screenshot","count":1}],"skipped":[{"name":"Setup-Tool-2.1.exe","reason":"Just )"
            R"(downloaded — an installer stays in Downloads for an hour so you can install it"}],"alreadyHave":[],)"
            R"("moveFailures":[]})");
  EXPECT_TRUE(in_downloads("invoice-northwind.txt"));
  EXPECT_TRUE(in_downloads("Screenshot 2023-05-01 at 10.00.00.png"));
  EXPECT_EQ(last_scan(), fixture.clock.now_unix());
  EXPECT_EQ(updated_events(), 1u);
  DbGuard db = fixture.state.lock_db();
  // Loads the settings again from the database, to show that lastScan was stored and not just
  // changed in memory.
  EXPECT_EQ(load_settings(*db, home().home())->lastScan, fixture.clock.now_unix());
}

TEST_F(OrganizeCommandsTest, ScanAfterOnboardingMovesOnlyWhenAskedTo) {
  fixture.set_onboarded(true);
  EXPECT_EQ(call("scan", R"({"apply":false})")["autoApplied"], 0);
  EXPECT_TRUE(in_downloads("invoice-northwind.txt"));
  EXPECT_EQ(last_scan(), fixture.clock.now_unix());

  // Moves the clock so that the second lastScan differs from the first. The installer is then
  // about 660 seconds old, still short of its hour.
  fixture.clock.advance(60);
  const ordered_json applied = call("scan", R"({"apply":true})");
  EXPECT_GT(applied["autoApplied"].get<int>(), 0) << applied.dump();
  EXPECT_FALSE(applied["sessionId"].is_null());
  EXPECT_FALSE(in_downloads("invoice-northwind.txt"));
  EXPECT_TRUE(in_downloads("Setup-Tool-2.1.exe"));  // an installer waits an hour
  EXPECT_EQ(last_scan(), fixture.clock.now_unix());
}

// An empty list is not the same as a missing one: it replaces the stored folders with none for
// this run. The run still counts as a scan, so lastScan is set and an update is sent.
TEST_F(OrganizeCommandsTest, AGivenEmptyListScansNothingAndIsNeverStored) {
  fixture.set_onboarded(true);
  const auto stored_watched = fixture.state.current_settings().watched;
  events();
  const ordered_json summary = call("scan", R"({"apply":true,"watched":[]})");
  EXPECT_EQ(summary["scanned"], 0);
  EXPECT_EQ(summary["proposals"], 0);
  EXPECT_TRUE(in_downloads("invoice-northwind.txt"));
  EXPECT_EQ(last_scan(), fixture.clock.now_unix());
  EXPECT_EQ(updated_events(), 1u);
  EXPECT_EQ(fixture.state.current_settings().watched, stored_watched);
  DbGuard db = fixture.state.lock_db();
  // Storing lastScan writes settings during the same command, so this checks that the list given
  // for the run did not slip in with it.
  EXPECT_EQ(load_settings(*db, home().home())->watched, stored_watched);
}

TEST_F(OrganizeCommandsTest, AGivenListIsScannedInsteadOfTheStoredOne) {
  aged_file("Elsewhere/invoice-copy.txt", testing::kInvoiceText + "Copy.\n");
  const ordered_json summary =
      call("scan", ordered_json{{"apply", false}, {"watched", {home().path("Elsewhere")}}}.dump());
  // Elsewhere holds one file; scanning the stored Downloads folder would have given 3.
  EXPECT_EQ(summary["scanned"], 1) << summary.dump();
}

TEST_F(OrganizeCommandsTest, AFailingRunStoresNothingAndSendsNothing) {
  events();
  // Breaks the run itself, for both commands. The table's name in the error shows that the
  // database's own message reaches the caller.
  sql("DROP TABLE folder_choices");
  EXPECT_NE(error_of("scan", R"({"apply":false})").find("folder_choices"), std::string::npos);
  EXPECT_NE(error_of("scan_folder", R"({"path":")" + home().path("Downloads").string() + "\"}").find("folder_choices"),
            std::string::npos);
  // scan returns the run's error before it gets to storing lastScan.
  EXPECT_FALSE(last_scan());
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(OrganizeCommandsTest, AFailedStoreOfLastScanKeepsTheRunAndSendsNothing) {
  events();
  // Two triggers refuse both an update and an insert, so the test does not depend on how settings
  // are written. Other tables stay writable, which lets the run finish before the store fails.
  sql("CREATE TRIGGER no_settings BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END");
  sql("CREATE TRIGGER no_new_settings BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'settings are read-only'); "
      "END");
  EXPECT_NE(error_of("scan", R"({"apply":false})").find("settings are read-only"), std::string::npos);
  // The proposals were written before lastScan failed and are not rolled back, though the command
  // answers with an error.
  EXPECT_GT(count("SELECT count(*) FROM proposals WHERE status = 'pending'"), 0);
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(OrganizeCommandsTest, ArgumentErrors) {
  EXPECT_EQ(error_of("scan", "{}"),
            "invalid args `apply` for command `scan`: command scan missing required key apply");
  // One relative entry refuses the whole list, even beside an absolute one.
  EXPECT_EQ(error_of("scan", R"({"apply":true,"watched":["/tmp","Downloads"]})"),
            "invalid args `watched` for command `scan`: folder paths must be absolute");
  // "~Downloads" does not count as a path under the home folder, unlike the "~/" form.
  EXPECT_EQ(error_of("scan", R"({"apply":true,"watched":["~Downloads"]})"),
            "invalid args `watched` for command `scan`: folder paths must be absolute");
  // The arguments are checked before the run starts, so there is neither a lastScan nor a row in
  // files.
  EXPECT_FALSE(last_scan());
  EXPECT_EQ(count("SELECT count(*) FROM files"), 0);
}

TEST_F(OrganizeCommandsTest, ScanFolderRefusesWhatIsNotAnExistingAbsoluteFolder) {
  // A path to a file gets the same sentence as a missing folder, because the check asks whether it
  // is a directory.
  const struct {
    std::string path;
    std::string sentence;
  } cases[] = {
      {home().path("Downloads/invoice-northwind.txt").string(), "That folder doesn't exist anymore"},
      {home().path("Gone").string(), "That folder doesn't exist anymore"},
      // Resolved against the working folder it could scan a folder nobody chose.
      {"Downloads", "invalid args `path` for command `scan_folder`: paths must be absolute"},
  };
  for (const auto& c : cases) {
    const testing::HttpReply reply = client.invoke("scan_folder", ordered_json{{"path", c.path}}.dump());
    EXPECT_EQ(reply.status, 400) << c.path;
    EXPECT_EQ(reply.body, c.sentence) << c.path;
  }
  EXPECT_EQ(count("SELECT count(*) FROM files"), 0);
}

TEST_F(OrganizeCommandsTest, ScanFolderNeverMovesAndLeavesLastScanAlone) {
  fixture.set_onboarded(true);
  // Automatic mode with a threshold of 0, after onboarding, is set so that settings do not hold
  // the files back; they stay because scan_folder runs without permission to apply.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.mode = Mode::Automatic;
    s.autoThreshold = 0;
  }));
  events();
  const ordered_json summary = call("scan_folder", ordered_json{{"path", home().path("Downloads")}}.dump());
  EXPECT_EQ(summary["autoApplied"], 0);
  EXPECT_TRUE(summary["sessionId"].is_null());
  EXPECT_GT(summary["review"].get<int>(), 0) << summary.dump();
  EXPECT_TRUE(in_downloads("invoice-northwind.txt"));
  // lastScan belongs to scan; planning one folder leaves it unset.
  EXPECT_FALSE(last_scan());
  EXPECT_EQ(updated_events(), 1u);

  // An existing folder with nothing in it is a successful run of 0 files, not a refusal, and it
  // sends its own update.
  std::filesystem::create_directories(home().path("Empty"));
  EXPECT_EQ(call("scan_folder", ordered_json{{"path", home().path("Empty")}}.dump())["scanned"], 0);
  EXPECT_EQ(updated_events(), 2u);
}

}  // namespace
}  // namespace quorvel
