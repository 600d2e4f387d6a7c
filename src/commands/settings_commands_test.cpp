// get_settings, legal_status and accept_terms through the bridge.
#include <gtest/gtest.h>

#include "app/now.h"
#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class SettingsCommandsTest : public testing::CommandsTest {
 protected:
  void set_accepted_terms(std::optional<std::string> version) {
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& settings) { settings.acceptedTerms = version; }));
  }
};

TEST_F(SettingsCommandsTest, GetSettingsAnswersTheHeldRecord) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& settings) { settings.archiveDir = "~/Kept"; }));
  EXPECT_EQ(call("get_settings"), settings_to_json(fixture.state.current_settings()));
  EXPECT_EQ(call("get_settings")["archiveDir"], "~/Kept");
}

TEST_F(SettingsCommandsTest, LegalStatusComparesTheAcceptedVersionExactly) {
  const struct {
    std::optional<std::string> accepted_terms;
    bool accepted;
    bool updated;
  } cases[] = {
      {std::nullopt, false, false},
      {"2026-10-17", true, false},
      {"2025-01-01", false, true},
      {"2026-10-17 ", false, true},
  };
  for (const auto& c : cases) {
    set_accepted_terms(c.accepted_terms);
    EXPECT_EQ(call("legal_status"), (ordered_json{{"version", "2026-10-17"}, {"accepted", c.accepted}, {"updated", c.updated}}))
        << c.accepted_terms.value_or("null");
  }
}

TEST_F(SettingsCommandsTest, AcceptingTheTermsStoresVersionTimeAndChoice) {
  const int64_t before = now_unix_seconds();
  EXPECT_EQ(call("accept_terms", R"({"shareUsage":false})"), nullptr);
  const int64_t after = now_unix_seconds();

  DbGuard db = fixture.state.lock_db();
  const Settings stored = load_settings(*db, home().home()).value();
  EXPECT_EQ(stored, fixture.state.current_settings());
  EXPECT_EQ(stored.acceptedTerms, "2026-10-17");
  EXPECT_FALSE(stored.shareUsage);
  ASSERT_TRUE(stored.acceptedAt);
  EXPECT_GE(*stored.acceptedAt, before);
  EXPECT_LE(*stored.acceptedAt, after);
  EXPECT_NE(testing::read_text_file(logs.log()).find("terms 2026-10-17 accepted (count install: false)\n"),
            std::string::npos);
}

TEST_F(SettingsCommandsTest, AcceptingAfterAcceptanceMakesTheStatusCurrent) {
  set_accepted_terms("2025-01-01");
  EXPECT_EQ(call("accept_terms", R"({"shareUsage":true})"), nullptr);
  EXPECT_EQ(call("legal_status")["accepted"], true);
  EXPECT_TRUE(fixture.state.current_settings().shareUsage);
}

TEST_F(SettingsCommandsTest, AcceptTermsArgumentAndStoringErrors) {
  EXPECT_EQ(client.invoke("accept_terms", "{}").body,
            "invalid args `shareUsage` for command `accept_terms`: command accept_terms missing required key "
            "shareUsage");
  EXPECT_EQ(client.invoke("accept_terms", R"({"shareUsage":"yes"})").body,
            "invalid args `shareUsage` for command `accept_terms`: invalid type: string \"yes\", expected a boolean");
  EXPECT_FALSE(fixture.state.current_settings().acceptedTerms);

  {
    DbGuard db = fixture.state.lock_db();
    ASSERT_TRUE(db->exec("DROP TABLE settings"));
  }
  const auto reply = client.invoke("accept_terms", R"({"shareUsage":true})");
  EXPECT_EQ(reply.status, 500);
  EXPECT_NE(reply.body.find("settings"), std::string::npos) << reply.body;
  // The record in memory keeps the acceptance even though it could not be stored.
  EXPECT_EQ(fixture.state.current_settings().acceptedTerms, "2026-10-17");
}

}  // namespace
}  // namespace quorvel
