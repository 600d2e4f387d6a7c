#include "updates/update_check.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UpdateCheckTest, WithoutAnAddressOrKeyNothingIsAsked) {
  for (const UpdateConfig& config : {UpdateConfig{}, UpdateConfig{"https://updates.example/api", ""},
                                     UpdateConfig{"", "RWQkey"}}) {
    auto checked = check_for_update(config);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message, "no update address is set in this build");
  }
}

TEST(UpdateCheckTest, TheDefaultBuildHasNoUpdateAddress) {
  EXPECT_TRUE(built_in_update_config().endpoint.empty());
}

}  // namespace
}  // namespace quorvel
