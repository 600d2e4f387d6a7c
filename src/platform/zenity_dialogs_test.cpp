/*
 * Tests the dialogs at two levels. The argument lists and the reading of exit codes are checked as
 * plain functions, with no process started. The fixture then puts a shell script named zenity on a
 * private PATH and runs whole calls through it, comparing both the result and the arguments the
 * script received.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dialogs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using Args = std::vector<std::string>;

// Title and both labels are empty and the warning flag is off, so the message is the only optional
// part that reaches the arguments.
ConfirmRequest question(std::string message) { return ConfirmRequest{std::move(message), "", "", "", false}; }

TEST(ZenityDialogs, ArgumentsForEachDialog) {
  struct Case {
    const char* what;
    Args args;
    Args expected;
  };
  const Case cases[] = {
      {"plain file", zenity_open_args({}), {"--file-selection", "--no-markup"}},
      {"folder in a start folder",
       zenity_open_args({true, "/home/u/Documents", "Choose a folder", {}}),
       {"--file-selection", "--no-markup", "--directory", "--title=Choose a folder", "--filename=/home/u/Documents/"}},
      // a start folder that already ends with "/" is not given a second one
      {"calendar file",
       zenity_open_args({false, "/home/u/", "", {{"Calendar export", {"ics"}}}}),
       {"--file-selection", "--no-markup", "--filename=/home/u/", "--file-filter=Calendar export | *.ics"}},
      {"plain question", zenity_confirm_args(question("Move <b>a</b>?")),
       {"--question", "--no-markup", "--text=Move <b>a</b>?"}},
      {"warning with labels",
       zenity_confirm_args({"Move 3 items to the Trash?", "Trash", "Move to Trash", "Keep", true}),
       {"--question", "--no-markup", "--text=Move 3 items to the Trash?", "--title=Trash", "--ok-label=Move to Trash",
        "--cancel-label=Keep", "--icon-name=dialog-warning"}},
      {"error", zenity_error_args({"The database <a> could not be opened", "Quorvel"}),
       {"--error", "--no-markup", "--text=The database <a> could not be opened", "--title=Quorvel"}},
  };
  // The lists are compared whole, so order matters as well as content. The label names the failing
  // case, as the loop does not stop at the first one.
  for (const Case& test : cases) EXPECT_EQ(test.args, test.expected) << test.what;
}

TEST(ZenityDialogs, ExitCodesGiveAnswerCancelOrFailure) {
  // The first star opens the Result and the second the optional. The space inside the file name
  // must survive while the final newline goes.
  EXPECT_EQ(**zenity_answer(true, 0, "/home/u/a b.ics\n"), "/home/u/a b.ics");
  // Exit 0 without output still holds a value, unlike the cancel in the next check.
  EXPECT_EQ(**zenity_answer(true, 0, ""), "");
  EXPECT_FALSE(zenity_answer(true, 1, "")->has_value());
  for (int code : {5, 255, -1}) {
    auto failed = zenity_answer(true, code, "x");
    ASSERT_FALSE(failed) << code;
    EXPECT_EQ(failed.error().message, "Quorvel could not show a dialog.");
  }
  EXPECT_FALSE(zenity_answer(false, 0, "killed"));  // a signal or the time limit
}

// A stub zenity on a PATH of our own: it records its arguments and ends as the test says.
class StubZenity : public ::testing::Test {
 protected:
  // Each argument goes on its own line of the "args" file, and then the body decides output and
  // exit code. The redirection replaces the file, so recorded() shows the latest run only.
  void install(const std::string& body) {
    const auto script = home.path("bin/zenity");
    home.write("bin/zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + home.path("args").string() + "\"\n" + body);
    // find_on_path() accepts only a file that may be executed, so without this the stub would be
    // passed over.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::string recorded() const { return testing::read_text_file(home.path("args")); }
  // The relative entry has to be skipped, and the stub's folder stands before /usr/bin so that it
  // is found ahead of an installed zenity.
  std::string path_variable() const { return "relative/bin:" + home.path("bin").string() + ":/usr/bin"; }

  testing::TempHome home;
};

TEST_F(StubZenity, OpenAndConfirmRunZenityFromPath) {
  ZenityDialogs dialogs(path_variable());
  // Installing after the dialogs object exists works because the search of the PATH is repeated on
  // each call.
  install("echo /home/u/cal.ics\nexit 0\n");
  auto chosen = dialogs.open({false, "", "", {{"Calendar export", {"ics"}}}});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(**chosen, "/home/u/cal.ics");
  EXPECT_EQ(recorded(), "--file-selection\n--no-markup\n--file-filter=Calendar export | *.ics\n");

  install("exit 1\n");
  // The same exit code 1 reads as "nothing chosen" from open() and as "no" from confirm(); neither
  // is an error.
  EXPECT_FALSE(dialogs.open({})->has_value());
  EXPECT_FALSE(*dialogs.confirm(question("Sure?")));
  install("exit 0\n");
  EXPECT_TRUE(*dialogs.confirm(question("Sure?")));
  install("exit 3\n");
  EXPECT_FALSE(dialogs.confirm(question("Sure?")));
}

TEST(ZenityDialogsWithoutZenity, NoZenityOnPathIsAFailure) {
  // The given path replaces the process's own PATH, so the test holds on machines that have zenity
  // installed.
  ZenityDialogs dialogs(std::string("/nonexistent-folder"));
  auto failed = dialogs.open({});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "Quorvel could not show a dialog.");
}

}  // namespace
}  // namespace quorvel
