/*
 * Checks the cutting on literal fields and that the fake account returns its given name. The real
 * account differs from machine to machine, so its test asserts only what holds for any name, an
 * empty one included.
 */
#include "platform/user_account.h"
#include "support/fake_user_account.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UserAccount, FullNameIsTheCommentFieldBeforeTheFirstComma) {
  EXPECT_EQ(full_name_of_comment_field("Jane Q. Public,Room 4,555-1234,"), "Jane Q. Public");
  EXPECT_EQ(full_name_of_comment_field(" Jane Public "), "Jane Public");
  EXPECT_EQ(full_name_of_comment_field(",,,"), "");
  EXPECT_EQ(full_name_of_comment_field(""), "");
  EXPECT_EQ(testing::FakeUserAccount("Jane Public").account_full_name(), "Jane Public");
}

TEST(UserAccount, RealAccountHasNoCommaInItsName) {
  EXPECT_EQ(UserAccount::system().account_full_name().find(','), std::string::npos);
}

}  // namespace
}  // namespace quorvel
