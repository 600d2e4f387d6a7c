/*
 * Takes one key through missing, stored, replaced and removed, and uses a second to check when
 * set_settings_value_once reports a change.
 */
#include "app/db/markers.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace quorvel {
namespace {

TEST(Markers, ReadWriteAndOnce) {
  testing::TestDatabase fixture;
  const auto& db = fixture.db();
  EXPECT_EQ(*settings_value(db, "nudge_last"), std::nullopt);
  ASSERT_TRUE(save_setting_value(db, "nudge_last", "100"));
  ASSERT_TRUE(save_setting_value(db, "nudge_last", "200"));
  EXPECT_EQ(**settings_value(db, "nudge_last"), "200");
  EXPECT_TRUE(set_settings_value_once(db, "background_notice", "1"));
  EXPECT_FALSE(set_settings_value_once(db, "background_notice", "1"));
  // The answer depends on the value, not on the key having been set before: "2" differs from the
  // stored "1", so it is stored and counts as new.
  EXPECT_TRUE(set_settings_value_once(db, "background_notice", "2"));
  ASSERT_TRUE(delete_settings_value(db, "nudge_last"));
  EXPECT_EQ(*settings_value(db, "nudge_last"), std::nullopt);
  EXPECT_TRUE(delete_settings_value(db, "nudge_last"));  // nothing to remove is no error
}

}  // namespace
}  // namespace quorvel
