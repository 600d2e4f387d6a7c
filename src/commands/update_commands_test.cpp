// The update commands of a build without an update address.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using UpdateCommandsTest = testing::CommandsTest;

TEST_F(UpdateCommandsTest, ADefaultBuildAnswersWithoutAskingAnyServer) {
  const auto checked = client.invoke("check_update");
  EXPECT_EQ(checked.body, "Couldn't check for updates: no update address is set in this build");
  const auto installed = client.invoke("install_update");
  EXPECT_EQ(installed.body, "The update couldn't be installed: no update address is set in this build");
  EXPECT_NE(installed.status, 200);
}

}  // namespace
}  // namespace quorvel
