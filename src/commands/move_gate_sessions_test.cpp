// Every way files move without the user approving each one passes the one move gate: a typed
// request, the hand-over of paths and company gathering leave what others rely on where it is.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "service/hand_over.h"
#include "support/engine/relied_on_items.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class MoveGateSessions : public testing::CommandsTest {
 protected:
  void SetUp() override {
    use_real_time();
    ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
      s.onboarded = true;
      s.mode = Mode::Automatic;
      s.autoThreshold = 0;
      s.reviewThreshold = 0;
      s.watched = {"~/Downloads"};
    }));
  }
  void expect_each_waits(const std::vector<testing::ReliedOnItem>& items) {
    DbGuard db = fixture.state.lock_db();
    testing::expect_each_waits(*db, items);
  }
};

TEST_F(MoveGateSessions, TypedRequestLeavesWhatOthersRelyOnWithItsReason) {
  const auto items = testing::write_relied_on_items(home().home());
  const auto reply = call("ask", rule("organize my Downloads"));
  EXPECT_EQ(reply["view"], "review") << reply.dump();
  expect_each_waits(items);
}

TEST_F(MoveGateSessions, HandOverLeavesWhatOthersRelyOnWithItsReason) {
  const auto items = testing::write_relied_on_items(home().home());
  organize_handed_over_paths(app, {home().path("Downloads").string()});
  expect_each_waits(items);
}

// Gathering takes only what Quorvel itself moved: a file never moved that names the company stays.
TEST_F(MoveGateSessions, GatheringTakesOnlyFilesQuorvelMoved) {
  const fs::path own = aged_file("Downloads/northwind-notes.txt", testing::kInvoiceText, 30 * 86400);
  call("add_company", R"({"name":"Northwind Traders"})");
  EXPECT_TRUE(fs::exists(own));
  EXPECT_EQ(call("gather_company", R"({"name":"Northwind Traders"})")["autoApplied"], 0);
  EXPECT_TRUE(fs::exists(own));
}

}  // namespace
}  // namespace quorvel
