#include "engine/folders/user_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/temp_home.h"

namespace quorvel {
namespace {

// Each of a dozen included files includes them all again: ssh itself stops at 16 levels, and so
// many files read at each level would never end; the reading stops after a bounded number of
// files, and what the first ones name counts.
TEST(UserSetupNames, SshIncludesThatIncludeEachOtherAreReadBoundedly) {
  testing::TempHome home;
  home.write(".ssh/config", "Include conf.d/*.conf\n");
  for (int i = 0; i < 12; ++i) {
    home.write(".ssh/conf.d/" + std::to_string(i) + ".conf",
               "Include conf.d/*.conf\nHost h" + std::to_string(i) + "\n  IdentityFile ~/Downloads/k" +
                   std::to_string(i) + "\n");
  }
  const UserSetupNames names = read_user_setup_names(home.home());
  for (int i = 0; i < 12; ++i) {
    const auto key = home.path("Downloads/k" + std::to_string(i));
    EXPECT_NE(std::ranges::find(names.ssh, key), names.ssh.end()) << key;
    EXPECT_EQ(named_by_setup(names, home.path(".ssh/conf.d/" + std::to_string(i) + ".conf")),
              AskingReason::named_by_setup);
  }
}

}  // namespace
}  // namespace quorvel
