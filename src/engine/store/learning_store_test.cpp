/*
 * Checks, with a fake clock, that bumping a preference changes a matching row and adds none.
 */
#include "engine/store/learning_store.h"

#include <gtest/gtest.h>

#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

TEST(LearningStore, PreferenceHitsAreBumpedButNeverCreated) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  testing::FakeClock clock(1'730'000'000);
  ASSERT_TRUE(
      db.exec("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('invoice|acme', '/d', 3, 1)").ok());
  ASSERT_TRUE(bump_preference_hits(db, "invoice|acme", "/d", clock).ok());
  // No row has this destination, so the call succeeds and changes nothing: the single row ends at
  // 3 + 1 = 4 hits.
  ASSERT_TRUE(bump_preference_hits(db, "invoice|acme", "/elsewhere", clock).ok());
  EXPECT_EQ(fixture.texts("SELECT dest || ' ' || hits || ' ' || updated_at FROM preferences"),
            std::vector<std::string>{"/d 4 1730000000"});
}

}  // namespace
}  // namespace quorvel
