/*
 * Checks is_newer_version with a table of valid pairs and a list of texts it must refuse.
 */
#include "updates/version_order.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(VersionOrderTest, OnlyAStrictlyLaterVersionIsNewer) {
  struct Case {
    const char* offered;
    const char* current;
    bool newer;
  };
  // The release and its beta appear in both directions, since a comparison that ignored
  // pre-releases would call them equal. In the last row "+build7" is dropped, which leaves two
  // equal versions.
  const Case cases[] = {
      {"1.4.0", "1.3.9", true},
      {"1.10.0", "1.9.0", true},  // numbers, not text
      {"1.4.0", "1.4.0", false},
      {"1.3.0", "1.4.0", false},  // an older build is never offered as new
      {"1.4.0", "1.4.0-beta.2", true},
      {"1.4.0-beta.2", "1.4.0", false},
      {"1.4.0-beta.10", "1.4.0-beta.9", true},
      {"1.4.0-beta", "1.4.0-1", true},  // words above numbers
      {"1.4.0-beta.1", "1.4.0-beta", true},
      {"1.4.0+build7", "1.4.0", false},
  };
  for (const auto& c : cases) {
    auto newer = is_newer_version(c.offered, c.current);
    ASSERT_TRUE(newer) << c.offered;
    EXPECT_EQ(*newer, c.newer) << c.offered << " vs " << c.current;
  }
}

TEST(VersionOrderTest, TextsThatAreNoVersionsFail) {
  // Among these, "1.4" has too few numbers, "1.4.0-" leaves an empty pre-release part, and "v1" is
  // not a number.
  for (const char* bad : {"", "1.4", "1.4.x", "01.4.0", "1.4.0-", "1.4.0-beta..1", "v1.4.0"}) {
    EXPECT_FALSE(is_newer_version(bad, "1.0.0")) << bad;
  }
}

}  // namespace
}  // namespace quorvel
