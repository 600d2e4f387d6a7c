#include "entities/entity/own_name_keys.h"
#include "support/fake_user_account.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using Keys = std::vector<std::string>;

TEST(OwnNameKeys, FromFullNameAndHomeFolder) {
  EXPECT_EQ(compute_own_name_keys("Jane Q. Public", "/home/jane"), (Keys{"jane", "janeqpublic", "public"}));
  EXPECT_EQ(compute_own_name_keys("", "/home/jane.doe"), (Keys{"janedoe"}));
  EXPECT_EQ(compute_own_name_keys("  ", "/home/jane/"), (Keys{"jane"}));
  EXPECT_EQ(compute_own_name_keys("Ed Li", "/"), (Keys{"edli"}));  // words under 3 bytes add nothing
  EXPECT_EQ(compute_own_name_keys("Priya\xff Mehta", ""), (Keys{"mehta", "priya", "priyamehta"}));
}

TEST(OwnNameKeys, ComputedOnceForTheProcess) {
  const testing::FakeUserAccount first("Rahul Verma");
  const testing::FakeUserAccount second("Someone Else");
  const Keys keys = own_name_keys(first, "/home/rv");
  EXPECT_EQ(keys, (Keys{"rahul", "rahulverma", "rv", "verma"}));
  EXPECT_EQ(own_name_keys(second, "/home/other"), keys);
}

}  // namespace
}  // namespace quorvel
