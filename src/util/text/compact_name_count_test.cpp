/*
 * Checks the count for joined, split, partial and too short keys.
 */
#include "util/text/compact_name_count.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(CompactNameCount, WholeAndSplitWords) {
  // One run starts at "north" and one at "northstar"; "star" alone starts none.
  EXPECT_EQ(count_compact_name_in_words("invoice north star march northstar", "northstar"), 2u);
  EXPECT_EQ(count_compact_name_in_words("northstars", "northstar"), 0u);
  EXPECT_EQ(count_compact_name_in_words("  acme  ltd ", "acmeltd"), 1u);
  // Both words equal the key, but two bytes are below the minimum length.
  EXPECT_EQ(count_compact_name_in_words("ab ab", "ab"), 0u);
  EXPECT_EQ(count_compact_name_in_words("", "acme"), 0u);
}

}  // namespace
}  // namespace quorvel
