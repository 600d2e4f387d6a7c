// The real program's notices about the folders of recognised institutions, seen by a fake
// notification server on a private session bus. These run only under dbus-run-session (CTest's
// e2e_session_bus sets QUORVEL_PRIVATE_SESSION_BUS), never on a desktop's own bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "e2e/quorvel_process.h"
#include "support/fake_notification_server.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write_settled(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
}

bool has_title(const std::vector<FakeNotificationServer::Notice>& notices, const std::string& title) {
  return std::any_of(notices.begin(), notices.end(), [&](const auto& n) { return n.title == title; });
}

// In "Review everything" nothing moves, so a recognised bank's folder is made for the gathering
// and removed again: no notice may point at it. A hospital whose folder the user already has is
// told of with what changed, and nothing claims a new folder.
TEST(QuorvelCompanyNotices, ReviewEverythingAnnouncesOnlyFoldersThatAreThere) {
  if (!std::getenv("QUORVEL_PRIVATE_SESSION_BUS")) GTEST_SKIP() << "runs only under dbus-run-session";
  FakeNotificationServer server({"actions"});
  ASSERT_TRUE(server.start());

  Sandbox sandbox;
  sandbox.pass_on("DBUS_SESSION_BUS_ADDRESS");
  const fs::path downloads = sandbox.home() / "Downloads";
  const fs::path hospital = sandbox.home() / "Documents/Health/Apollo Hospital";
  fs::create_directories(downloads);
  fs::create_directories(hospital);
  fs::create_directories(sandbox.data_dir());
  for (const char* n : {"1", "2"}) {
    write_settled(downloads / (std::string("statement") + n + ".txt"), "Account statement\nState Bank of India");
    write_settled(downloads / (std::string("discharge") + n + ".txt"), "Apollo Hospital\nDischarge summary");
  }
  {
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db.ok());
    Settings settings = default_settings(sandbox.home());
    settings.onboarded = true;
    settings.mode = Mode::Review;
    settings.autoThreshold = 101;  // as choosing "Review everything" sets it: nothing moves by itself
    settings.stabilitySecs = 1;
    settings.watched = {downloads.string()};
    ASSERT_TRUE(store_settings(*db, settings).ok());
  }

  QuorvelProcess running(sandbox, {});
  // The background loop's first full pass starts 8 s after start-up; a busy machine may take long.
  ASSERT_TRUE(sandbox.log_contains("auto folder for State Bank (Bank): moved 0", 90s))
      << read_text_file(sandbox.log_path()) << running.error_output();
  ASSERT_TRUE(sandbox.log_contains("auto folder for Apollo Hospital (Hospital): moved 0", 30s));
  ASSERT_TRUE(sandbox.log_contains("notification \u201cFolder for Apollo Hospital\u201d sent", 30s));
  // A notice of the bank would post on a thread of its own, started in the same announcement as
  // the hospital's: give it time to arrive.
  const auto notices = server.wait_for_notices(2, 5s);
  ASSERT_TRUE(has_title(notices, "Folder for Apollo Hospital"));
  for (const auto& notice : notices) {
    if (notice.title != "Folder for Apollo Hospital") continue;
    EXPECT_EQ(notice.body,
              "Recognised a hospital; its files go into \u201cApollo Hospital\u201d from now on \u2014 click to show");
  }
  EXPECT_FALSE(has_title(notices, "New folder for State Bank"));
  EXPECT_FALSE(has_title(notices, "New folder for Apollo Hospital"));
  EXPECT_FALSE(fs::exists(sandbox.home() / "Documents/Finance/Banks/State Bank"));
  EXPECT_TRUE(fs::exists(downloads / "statement1.txt"));

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

}  // namespace
}  // namespace quorvel::testing
