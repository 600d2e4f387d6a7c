/*
 * Checks the learned destination ranking and the approval counts against rows written straight
 * into a test database.
 */
#include "engine/learning/learned_destinations.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

TEST(LearnedDestinations, TopFourWithTheirFirstThreeNames) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  // Five destinations for a limit of four: "/d/one" has the fewest examples and must fall out.
  // "/d/b" stands before "/d/a" so that the tie is settled by the query, not by insertion order.
  const std::vector<std::pair<std::string, int>> counts = {{"/d/seven", 7}, {"/d/b", 2}, {"/d/a", 2}, {"/d/three", 3}, {"/d/one", 1}};
  for (const auto& [dest, count] : counts) {
    for (int i = 0; i < count; ++i) {
      // Names run backwards from "g.pdf": seven files give g down to a, two give g and f, so name
      // order can't come from insertion.
      const std::string name = std::string(1, static_cast<char>('g' - i)) + ".pdf";
      ASSERT_TRUE(db.execute("INSERT INTO learning_examples VALUES ('bill|acme', ?1, ?2, ?3)", dest, dest + "/" + name, name).ok());
    }
  }
  // Without the key filter this row would raise "/d/seven" to 8.
  ASSERT_TRUE(db.exec("INSERT INTO learning_examples VALUES ('other|key', '/d/seven', '/x', 'x.pdf')").ok());
  auto learned = list_learned_destinations(db, "bill|acme");
  ASSERT_TRUE(learned.ok()) << learned.error().message;
  EXPECT_EQ(*learned, (std::vector<LearnedDestination>{{"/d/seven", 7, {"a.pdf", "b.pdf", "c.pdf"}},
                                                        {"/d/three", 3, {"e.pdf", "f.pdf", "g.pdf"}},
                                                        {"/d/a", 2, {"f.pdf", "g.pdf"}},
                                                        {"/d/b", 2, {"f.pdf", "g.pdf"}}}));
}

TEST(LearnedDestinations, ApprovalsAreCountedPerKey) {
  TestDatabase fixture;
  ASSERT_TRUE(fixture.db()
                  .exec("INSERT INTO feedback (kind, key, dest, at) VALUES ('approve', 'a|b', '/d', 1), "
                        "('approve', 'a|b', '/e', 1), ('approve', 'c|d', '/d', 1), ('reject', 'e|f', '/d', 1)")
                  .ok());
  auto counts = count_approvals_by_key(fixture.db());
  ASSERT_TRUE(counts.ok());
  // The two approvals of "a|b" have different destinations yet add up; "e|f" has just a rejection
  // and gets no entry, not a zero.
  EXPECT_EQ(*counts, (std::map<std::string, int64_t>{{"a|b", 2}, {"c|d", 1}}));
}

}  // namespace
}  // namespace quorvel
