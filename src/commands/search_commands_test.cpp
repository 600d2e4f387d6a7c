/*
 * Sends the search and ask commands through the bridge and checks the texts that come back. Errors
 * from the searching code arrive as plain sentences, a typed question becomes a search view with
 * its query, and a missing key is refused by name.
 */
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class SearchCommands : public testing::CommandsTest {};

TEST_F(SearchCommands, AnswersOrFailsWithTheBodiesTexts) {
  EXPECT_EQ(call("search_files", R"({"query":"zanzibar quartz"})")["hits"], ordered_json::array());
  EXPECT_EQ(client.invoke("search_before_event", R"({"query":"x","id":"nope"})").body, "Query returned no rows");
  EXPECT_EQ(client.invoke("file_insight", R"({"id":"gone"})").body, "Suggestion no longer exists");
  EXPECT_EQ(call("ask", R"({"text":"Where did my passport go?"})").dump(),
            R"({"message":"Searching for “passport”","view":"search","query":"passport"})");
  EXPECT_EQ(client.invoke("ask", "{}").body, "invalid args `text` for command `ask`: command ask missing required key text");
}

}  // namespace
}  // namespace quorvel
