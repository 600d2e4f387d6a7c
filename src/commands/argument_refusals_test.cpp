// Refusals of the caller's arguments made inside command bodies answer 400, as the frame's own
// argument errors do, and change nothing; among them every destination or archive folder that
// would send files outside the home folder or take the user's own folders along.
#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class ArgumentRefusalsTest : public testing::CommandsTest {
 protected:
  std::string with_archive(const std::string& archive) {
    ordered_json record = settings_to_json(fixture.state.current_settings());
    record["archiveDir"] = archive;
    return ordered_json{{"settings", record}}.dump();
  }
  static std::string correction(const std::string& dest) {
    return ordered_json{{"id", "p1"}, {"destDir", dest}}.dump();
  }
  static std::string rule(const std::string& sentence) { return ordered_json{{"text", sentence}}.dump(); }
};

TEST_F(ArgumentRefusalsTest, AnswerBadRequestAndChangeNothing) {
  const Proposal proposal = add_proposal("p1", "invoice.pdf");
  const Settings before = fixture.state.current_settings();
  const std::string outside = "That folder can't be used — choose one inside your home folder or on a drive you can write to";
  const struct {
    const char* command;
    std::string args;
    std::string error;
  } cases[] = {
      {"complete_onboarding", R"({"watched":[],"mode":"manual"})",
       "invalid args `mode` for command `complete_onboarding`: unknown variant `manual`, expected one of `review`, "
       "`balanced`, `automatic`"},
      {"complete_onboarding", R"({"watched":["Downloads"],"mode":"review"})",
       "invalid args `watched` for command `complete_onboarding`: folder paths must be absolute"},
      {"save_settings", with_archive("Archive"),
       "invalid args `settings` for command `save_settings`: folder paths must be absolute"},
      {"save_settings", with_archive("~"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Documents/.."), "The archive folder can't be your home folder"},
      {"save_settings", with_archive(home().home().string() + "/"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Documents"), "The archive folder can't be or hold your “Documents” folder"},
      {"save_settings", with_archive("~/.ssh"), "The archive folder can't be or hold your “.ssh” folder"},
      {"save_settings", with_archive("/srv/archive"), outside},
      {"save_settings", with_archive("~/../elsewhere/Archive"), outside},
      {"correct", correction("~/../../outside"), outside},
      {"correct", correction("/tmp/outside"), outside},
      {"correct", correction(home().home().string() + "-other/Bills"), outside},  // shares the home's prefix
      {"correct", correction("Work/Bills"), "Choose a full folder path for the destination (starting with / or ~/)"},
      {"add_rule", rule("Anything related to Acme goes inside ../../../../x"), outside},
      {"add_rule", rule("Anything related to Acme goes inside ~/../../srv"), outside},
      {"add_rule", rule("Anything related to Acme goes inside /srv/acme"), outside},
  };
  events();
  for (const auto& c : cases) {
    const testing::HttpReply reply = client.invoke(c.command, c.args);
    EXPECT_EQ(reply.status, 400) << c.command << " " << c.args;
    EXPECT_EQ(reply.body, c.error) << c.command << " " << c.args;
  }
  EXPECT_EQ(fixture.state.current_settings(), before);
  {
    DbGuard db = fixture.state.lock_db();
    EXPECT_EQ(load_settings(*db, home().home()).value(), before);
    EXPECT_EQ(get_proposal(*db, "p1").value(), proposal);
  }
  EXPECT_EQ(count("SELECT count(*) FROM rules") + count("SELECT count(*) FROM feedback") +
                count("SELECT count(*) FROM preferences"),
            0);
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(ArgumentRefusalsTest, DestinationsInsideTheHomeAreStoredNormalised) {
  add_proposal("p1", "invoice.pdf");
  EXPECT_EQ(call("correct", correction("~/Work/../Clients/./Acme/"))["destDir"], home().path("Clients/Acme").string());
  EXPECT_EQ(call("add_rule", rule("Anything related to Acme goes inside ~/Clients/x/../Acme"))["dest"],
            home().path("Clients/Acme").string());
  EXPECT_EQ(call("save_settings", with_archive("~/Documents/Old Archive"))["archiveDir"], "~/Documents/Old Archive");
}

}  // namespace
}  // namespace quorvel
