// Every way files move without the user approving each one passes the one move gate: a typed
// request, the hand-over of paths and company gathering leave what others rely on where it is.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/db/markers.h"
#include "app/settings/unreadable_settings.h"
#include "engine/plan/asking_reason.h"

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

// While settings put back to their defaults at start-up are unseen (a protected folder may be among
// them), nothing moves unasked, whichever way it is asked for; a typed request says why.
TEST_F(MoveGateSessions, NothingMovesUnaskedWhileResetSettingsAreUnseen) {
  const struct {
    const char* name;
    std::function<std::optional<std::string>()> organize;  // the answer the user reads, if any
  } entries[] = {
      {"typed request", [&] { return call("ask", rule("organize my downloads"))["message"].get<std::string>(); }},
      {"typed request with a kind",
       [&] { return call("ask", rule("Put my invoices into the right folders"))["message"].get<std::string>(); }},
      {"hand-over",
       [&] {
         organize_handed_over_paths(app, {home().path("Downloads").string()});
         return std::optional<std::string>();
       }},
  };
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    // Its own files each time: what an earlier row filed would make them duplicates.
    const std::string text = std::string(testing::kInvoiceText) + "Reference: " + entry.name + "\n";
    const fs::path loose = aged_file(std::string("Downloads/invoice ") + entry.name + ".txt", text, 30 * 86400);
    const fs::path kept = aged_file(std::string("Downloads/Keep Me/invoice ") + entry.name + ".txt", text + "kept\n", 30 * 86400);
    {
      DbGuard db = fixture.state.lock_db();
      ASSERT_TRUE(save_setting_value(*db, "settings_reset", R"(["protectedPaths"])"));
    }
    const auto answer = entry.organize();
    if (answer) EXPECT_NE(answer->find(asking_sentence(AskingReason::settings_reset)), std::string::npos) << *answer;
    EXPECT_TRUE(fs::exists(loose));
    EXPECT_TRUE(fs::exists(kept));
    {
      DbGuard db = fixture.state.lock_db();
      forget_reset_settings(*db);  // as saving Preferences does
    }
    call("ask", rule("organize my downloads"));
    EXPECT_FALSE(fs::exists(loose)) << "moves once the settings are seen";
  }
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
