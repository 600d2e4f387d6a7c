// set_finder_menu through the bridge, on a temporary data home.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/db/markers.h"
#include "commands/command_groups.h"
#include "support/app_fixture.h"
#include "support/bridge_client.h"
#include "support/command_bridge.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// expected text.
std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps the permission bits and drops the file type; 0 stands for a file that cannot be read by
// stat.
unsigned mode_of(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Runs the command against a data home the test can change. Members are built in declaration
// order, so fixture exists before data_home and commands use it; the command is registered in the
// constructor body before the bridge starts.
class FinderMenu : public ::testing::Test {
 protected:
  FinderMenu() {
    // The lambda reads data_home at each call, so resetting or replacing it takes effect on the
    // next request.
    register_finder_menu_commands(commands.dispatcher(), fixture.app, [this] { return data_home; });
    client = std::make_unique<testing::BridgeClient>(commands.start());
  }
  testing::HttpReply set(bool on) { return client->invoke("set_finder_menu", on ? R"({"on":true})" : R"({"on":false})"); }
  // Dereferences data_home, so it may be called only while that holds a value.
  ActionFiles files(const std::string& title) const { return action_files(*data_home, title); }
  void write(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  testing::AppFixture fixture;
  std::optional<fs::path> data_home = fixture.database.home().path(".local/share");
  testing::CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
  std::unique_ptr<testing::BridgeClient> client;
};

// Two files sit under a retired title, one with the marker line and one without. Switching on must
// delete the first and leave the second, since the marker alone tells the program's files from the
// user's.
TEST_F(FinderMenu, OnWritesTheThreeMarkedFilesAndRemovesOnlyMarkedRetiredOnes) {
  const ActionFiles retired = files("Quorvel: Resize");
  write(retired.nautilus_script, "#!/bin/sh\n# X-Quorvel-Action\n");
  write(retired.nemo_script, "#!/bin/sh\n# the user's own script of the same name\n");
  ASSERT_EQ(retired.nautilus_script.filename(), "Quorvel Resize");  // only the colon goes

  auto reply = set(true);
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.body, "true");
  const ActionFiles current = files("Organize with Quorvel");
  const std::string script = read_all(current.nautilus_script);
  EXPECT_EQ(script, organize_script(fixture.app.executable));
  EXPECT_EQ(read_all(current.nemo_script), script);
  EXPECT_EQ(read_all(current.service_menu), organize_service_menu(fixture.app.executable, "Organize with Quorvel"));
  for (const fs::path& file : {current.nautilus_script, current.nemo_script, current.service_menu}) {
    EXPECT_EQ(mode_of(file), 0755u) << file;
  }
  EXPECT_NE(script.find("\n# X-Quorvel-Action\n"), std::string::npos);
  EXPECT_NE(read_all(current.service_menu).find("\nX-Quorvel-Action=true\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(retired.nautilus_script));
  EXPECT_TRUE(fs::exists(retired.nemo_script));
  EXPECT_TRUE(fixture.state.current_settings().finderMenu);

  EXPECT_EQ(set(true).body, "true");  // installing twice gives the same files
  EXPECT_EQ(read_all(current.nautilus_script), script);
  EXPECT_EQ(fs::directory_entry(current.nautilus_script.parent_path()).exists(), true);
  // One entry left means the retired script is gone and the second install added no extra file
  // beside the current one.
  EXPECT_EQ(std::distance(fs::directory_iterator(current.nautilus_script.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FinderMenu, OffRemovesMarkedFilesAndKeepsTheUsersOwn) {
  // Removing files that were never there counts as success, so the reply is false and not an
  // error.
  EXPECT_EQ(set(false).body, "false");  // nothing installed
  ASSERT_EQ(set(true).body, "true");
  const ActionFiles current = files("Organize with Quorvel");
  // Overwrites the installed script with text that lacks the marker, which makes it the user's own
  // and exempt from removal.
  write(current.nemo_script, "#!/bin/sh\necho mine\n");
  auto reply = set(false);
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.body, "false");
  EXPECT_FALSE(fs::exists(current.nautilus_script));
  EXPECT_FALSE(fs::exists(current.service_menu));
  EXPECT_EQ(read_all(current.nemo_script), "#!/bin/sh\necho mine\n");
  EXPECT_FALSE(fixture.state.current_settings().finderMenu);
}

TEST_F(FinderMenu, NoHomeAndAFailedStore) {
  data_home.reset();
  auto reply = set(true);
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.body, "No home folder");
  // The setting is saved first and is not rolled back when installing fails, so it stays true
  // after the 500.
  EXPECT_TRUE(fixture.state.current_settings().finderMenu);  // stored before installing
  // Switching off succeeds even without a data home.
  EXPECT_EQ(set(false).body, "false");

  data_home = fixture.database.home().path(".local/share");
  {
    // The inner scope releases the database lock before the next request, which needs it to store
    // the setting.
    DbGuard db = fixture.state.lock_db();
    // One trigger for updates and one for inserts, so the store fails whichever way the settings
    // row is written.
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'stored nothing'); END"));
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse_new BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'stored nothing'); END"));
  }
  reply = set(true);
  EXPECT_EQ(reply.status, 500);
  EXPECT_NE(reply.body.find("stored nothing"), std::string::npos) << reply.body;
  // A failed store returns before the file system is touched, so no script appears.
  EXPECT_FALSE(fs::exists(files("Organize with Quorvel").nautilus_script));
  // A string is not accepted for the boolean, and is refused as a bad argument.
  EXPECT_EQ(client->invoke("set_finder_menu", R"({"on":"yes"})").status, 400);
}

}  // namespace
}  // namespace quorvel
