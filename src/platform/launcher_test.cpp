/*
 * Checks which item the launcher shows, which command it starts and how paths become file URIs,
 * using a recording launcher in place of the desktop. The last test starts real processes through
 * `spawn_detached`, which is what the launcher uses outside tests.
 */
#include "platform/launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/child_process.h"
#include "support/fake_platform.h"
#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Three cases in order: an existing item is shown itself, a missing one gives its folder, and a
// file manager that doesn't answer leads to xdg-open on the folder. The space and "#" in the name
// must arrive as %20 and %23.
TEST(Launcher, RevealsTheItemOrItsFolderAndFallsBackToOpeningTheFolder) {
  testing::TempHome home;
  const auto file = home.write("Documents/Tax 2024/bill #1.pdf", "%PDF");
  testing::RecordingLinuxLauncher recorded;
  Launcher& launcher = recorded.launcher();

  ASSERT_TRUE(launcher.reveal_path(file.string()));
  const std::string folder_uri = file_uri(file.parent_path().string());
  EXPECT_EQ(recorded.shown().back(), folder_uri + "/bill%20%231.pdf");

  ASSERT_TRUE(launcher.reveal_path((file.parent_path() / "gone.pdf").string()));
  EXPECT_EQ(recorded.shown().back(), folder_uri);
  // Checked before the file manager stops answering: as long as it answers, no program may be
  // started.
  EXPECT_TRUE(recorded.spawned().empty());

  recorded.file_manager_answers = false;
  ASSERT_TRUE(launcher.reveal_path(file.string()));
  EXPECT_EQ(recorded.spawned().back(), (std::vector<std::string>{"xdg-open", file.parent_path().string()}));
}

TEST(Launcher, OpensWithXdgOpenAndAbsolutePaths) {
  testing::RecordingLinuxLauncher recorded;
  Launcher& launcher = recorded.launcher();
  // A relative name that looks like options must reach xdg-open as an absolute path.
  ASSERT_TRUE(launcher.open_path("-rf"));
  EXPECT_EQ(recorded.spawned().back()[1], (std::filesystem::current_path() / "-rf").string());
  ASSERT_TRUE(launcher.open_url("http://127.0.0.1:1/"));
  EXPECT_EQ(recorded.spawned().back(), (std::vector<std::string>{"xdg-open", "http://127.0.0.1:1/"}));
  // The letter ü is two bytes in UTF-8, C3 BC, and each is encoded on its own.
  EXPECT_EQ(file_uri("/a b/ü"), "file:///a%20b/%C3%BC");
}

TEST(ChildProcess, ChildrenAreReapedAndStartFailuresAnswered) {
  auto pid = spawn_detached({"true"});
  ASSERT_TRUE(pid.ok());
  // Once reaped it is neither running nor a zombie.
  EXPECT_TRUE(testing::wait_until([&] { return ::kill(*pid, 0) != 0; })) << "the child was not reaped within a minute";
  auto missing = spawn_detached({"quorvel-no-such-program"});
  ASSERT_FALSE(missing.ok());
  // `rfind` from position 0 tests for a prefix; the system's reason after the colon is left open.
  EXPECT_EQ(missing.error().message.rfind("couldn't start quorvel-no-such-program: ", 0), 0u);
}

}  // namespace
}  // namespace quorvel
