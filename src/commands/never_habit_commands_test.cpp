// The never list and the habits through the bridge.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// The setters expect a null answer, so a test that needs a failure calls error_of directly
// instead.
class NeverHabitCommandsTest : public testing::CommandsTest {
 protected:
  // A braced list such as {"a", "b"} arrives as a JSON array, because its items are not key and
  // value pairs.
  void set_never(const ordered_json& keys, bool on, const ordered_json& dismiss = ordered_json::array()) {
    EXPECT_EQ(call("set_never", ordered_json{{"keys", keys}, {"on", on}, {"dismiss", dismiss}}.dump()), nullptr);
  }
  void set_habits(const ordered_json& keys, bool on) {
    EXPECT_EQ(call("set_habits", ordered_json{{"keys", keys}, {"on", on}}.dump()), nullptr);
  }
  // Drops the approval counts but keeps the order of the answer, so tests can compare order as
  // well as membership.
  ordered_json habit_keys() {
    ordered_json keys = ordered_json::array();
    for (const auto& habit : call("habits")) keys.push_back(habit["key"]);
    return keys;
  }
};

TEST_F(NeverHabitCommandsTest, ListsKeepTheOrderKeysWereFirstAdded) {
  EXPECT_EQ(call("never_list"), ordered_json::array());
  EXPECT_EQ(call("habits"), ordered_json::array());
  set_never({"b"}, true);
  // Gives the keys different times: b is added first and a five seconds later. Adding b again
  // alongside a must not move it, so the list reads b, a.
  fixture.clock.advance(5);
  set_never({"a", "b"}, true);
  EXPECT_EQ(call("never_list"), (ordered_json{"b", "a"}));
  // Taking off a key that was never on the list is not an error.
  set_never({"b", "unknown"}, false);
  EXPECT_EQ(call("never_list"), (ordered_json{"a"}));
}

// The two lists are not symmetric. Adding k to the never list removes it from the habits, but
// making it a habit again leaves it on the never list, so it can stand on both.
TEST_F(NeverHabitCommandsTest, NeverEndsAHabitButAHabitLeavesTheNeverList) {
  set_habits({"k"}, true);
  set_never({"k"}, true);
  EXPECT_EQ(habit_keys(), ordered_json::array());
  set_habits({"k"}, true);
  EXPECT_EQ(habit_keys(), (ordered_json{"k"}));
  EXPECT_EQ(call("never_list"), (ordered_json{"k"}));
  set_habits({"k", "other"}, false);
  EXPECT_EQ(habit_keys(), ordered_json::array());
}

TEST_F(NeverHabitCommandsTest, HabitsCarryTheirApprovals) {
  // The approvals for k have different destinations and still count together as 2. The reject for
  // j is not an approval, so j shows 0.
  sql("INSERT INTO feedback (proposal_id, kind, key, dest, at) VALUES (NULL, 'approve', 'k', '/a', 1), "
      "(NULL, 'approve', 'k', '/b', 1), (NULL, 'reject', 'j', '/a', 1)");
  set_habits({"k", "j"}, true);
  EXPECT_EQ(call("habits").dump(), R"([{"key":"k","approvals":2},{"key":"j","approvals":0}])");
}

TEST_F(NeverHabitCommandsTest, SetNeverDismissesTheGroupsProposalsWhicheverWay) {
  add_proposal("p1", "a.pdf");
  add_proposal("p2", "b.pdf");
  events();
  // The unknown proposal id is passed over without failing the command.
  set_never({"invoice|northwind"}, true, {"p1", "unknown"});
  EXPECT_EQ(texts("SELECT id || ' ' || status FROM proposals ORDER BY id"),
            (std::vector<std::string>{"p1 ignored", "p2 pending"}));
  set_never({"invoice|northwind"}, false, {"p2"});
  EXPECT_EQ(texts("SELECT status FROM proposals ORDER BY id"), (std::vector<std::string>{"ignored", "ignored"}));
  // Each dismissed proposal leaves one reject, whether the keys were switched on or off; the
  // unknown id leaves none.
  EXPECT_EQ(count("SELECT count(*) FROM feedback WHERE kind = 'reject'"), 2);
  // An empty key list changes nothing yet still sends an update, which makes three with the two
  // set_never calls.
  set_habits(ordered_json::array(), true);
  EXPECT_EQ(updated_events(), 3u);
}

TEST_F(NeverHabitCommandsTest, AFailureStopsAtItsKeyBeforeTheDismissals) {
  add_proposal("p1", "a.pdf");
  // Fails on the middle key, which separates what was stored before the failure from what was not
  // reached.
  sql("CREATE TRIGGER refuse_second BEFORE INSERT ON never WHEN NEW.key = 'second' BEGIN "
      "SELECT RAISE(ABORT, 'never refused'); END");
  events();
  EXPECT_NE(error_of("set_never", R"({"keys":["first","second","third"],"on":true,"dismiss":["p1"]})")
                .find("never refused"),
            std::string::npos);
  // The key before the failure stays. "third" is not tried, and p1 stays pending because
  // dismissals run after the keys.
  EXPECT_EQ(call("never_list"), (ordered_json{"first"}));
  EXPECT_EQ(texts("SELECT status FROM proposals"), std::vector<std::string>{"pending"});
  EXPECT_EQ(updated_events(), 0u);
}

}  // namespace
}  // namespace quorvel
