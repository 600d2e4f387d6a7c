// Refusals of the caller's arguments made inside command bodies answer 400, as the frame's own
// argument errors do, and change nothing; among them every destination or archive folder that
// would send files outside the home folder, also through a link, or take the user's own folders along.
#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class ArgumentRefusalsTest : public testing::CommandsTest {};

TEST_F(ArgumentRefusalsTest, AnswerBadRequestAndChangeNothing) {
  const Proposal proposal = add_proposal("p1", "invoice.pdf");
  // Links in the home: out of it, to a folder not made yet, to the home itself, to Documents.
  const fs::path elsewhere = home().home().parent_path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(home().path("Documents"));
  fs::create_directory_symlink(elsewhere, home().path("Documents/linkout"));
  fs::create_directory_symlink(elsewhere / "not-yet", home().path("Documents/dangling"));
  fs::create_directory_symlink(home().home(), home().path("Documents/linkhome"));
  fs::create_directory_symlink(home().path("Documents"), home().path("Stuff"));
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
      {"correct", correction("~/Documents/linkout"), outside},
      {"correct", correction("~/Documents/linkout/Bills/2025"), outside},
      {"correct", correction("~/Documents/dangling/Bills"), outside},
      {"add_rule", rule("Anything related to Acme goes inside ~/Documents/linkout/acme"), outside},
      {"ask", rule("files about tax -> ~/Documents/linkout/tax"), outside},
      {"save_settings", with_archive("~/Documents/linkout/arch"), outside},
      {"save_settings", with_archive("~/Documents/linkhome"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Stuff"), "The archive folder can't be or hold your “Documents” folder"},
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
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ArgumentRefusalsTest, DestinationsInsideTheHomeAreStoredNormalised) {
  add_proposal("p1", "invoice.pdf");
  EXPECT_EQ(call("correct", correction("~/Work/../Clients/./Acme/"))["destDir"], home().path("Clients/Acme").string());
  EXPECT_EQ(call("add_rule", rule("Anything related to Acme goes inside ~/Clients/x/../Acme"))["dest"],
            home().path("Clients/Acme").string());
  EXPECT_EQ(call("save_settings", with_archive("~/Documents/Old Archive"))["archiveDir"], "~/Documents/Old Archive");
  // A link that stays in the home is followed to judge the folder, and the folder is kept as typed.
  fs::create_directories(home().path("Work"));
  fs::create_directories(home().path("Documents"));
  fs::create_directory_symlink(home().path("Work"), home().path("Documents/linkin"));
  EXPECT_EQ(call("correct", correction("~/Documents/linkin/Bills"))["destDir"],
            home().path("Documents/linkin/Bills").string());
  EXPECT_EQ(call("add_rule", rule("Anything related to Acme goes inside ~/Documents/linkin/Acme"))["dest"],
            home().path("Documents/linkin/Acme").string());
}

}  // namespace
}  // namespace quorvel
