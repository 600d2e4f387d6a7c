#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class LifeAdminCommands : public testing::CommandsTest {};

TEST_F(LifeAdminCommands, DismissesAndRestoresByIntegerId) {
  EXPECT_EQ(call("dated_documents"), ordered_json::array());
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', '2026-03-01', "
                           "'Electricity bill', 1)",
                           home().path("Bills/power.pdf").string())
                  .ok());
  const std::string id = fixture.database.texts("SELECT id FROM deadlines")[0];

  testing::EventReader events(client.port(), commands.key());
  EXPECT_EQ(call("dismiss_date", R"({"id":)" + id + "}"), nullptr);
  EXPECT_TRUE(events.wait_for("quorvel://updated"));
  EXPECT_EQ(fixture.database.texts("SELECT dismissed FROM deadlines"), std::vector<std::string>{"1"});
  const ordered_json listed = call("dated_documents");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["done"], true);
  EXPECT_EQ(listed[0].size(), 14u);
  EXPECT_EQ(listed[0]["amount"], nullptr);

  EXPECT_EQ(call("restore_date", R"({"id":)" + id + "}"), nullptr);
  EXPECT_EQ(fixture.database.texts("SELECT dismissed FROM deadlines"), std::vector<std::string>{"0"});
  EXPECT_EQ(call("dismiss_date", R"({"id":987654})"), nullptr);  // no such row: nothing changes, no error

  EXPECT_EQ(client.invoke("dismiss_date", R"({"id":"7"})").body,
            "invalid args `id` for command `dismiss_date`: invalid type: string \"7\", expected i64");
  EXPECT_EQ(client.invoke("dismiss_date", "{}").body, "invalid args `id` for command `dismiss_date`: command dismiss_date missing required key id");
}

}  // namespace
}  // namespace quorvel
