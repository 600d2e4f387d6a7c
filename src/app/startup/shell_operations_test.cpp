/*
 * Checks the shell operations against a fake shell and fake dialogs, with a BlockingPool in
 * between. Tests send JSON text as the page would, wait for the one answer, and then look at what
 * the fakes recorded: the theme set, the requests that reached a dialog, or that none did.
 */
#include "app/startup/shell_operations.h"

#include <gtest/gtest.h>

#include <future>

#include <nlohmann/json.hpp>

#include "support/fake_dialogs.h"
#include "support/fake_platform.h"

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

class ShellOperationsTest : public ::testing::Test {
 protected:
  // The answer to one operation, or nothing when the name is unknown.
  std::optional<InvokeAnswer> call(const std::string& name, const std::string& args = "{}") {
    // A promise cannot be copied, so the callback shares it through a pointer and can itself be
    // copied.
    auto answered = std::make_shared<std::promise<InvokeAnswer>>();
    auto future = answered->get_future();
    if (!operations.invoke(name, json::parse(args), [answered](InvokeAnswer a) { answered->set_value(std::move(a)); }))
      return std::nullopt;
    // Blocks until the answer is given, which for dialogs happens on a pool thread.
    return future.get();
  }

  testing::FakeShell shell;
  testing::FakeDialogs dialogs;
  BlockingPool pool;
  // Declared last because it refers to the members above, which must be constructed first.
  ShellOperations operations{shell, dialogs, pool, "/home/ada"};
};

TEST_F(ShellOperationsTest, HomeFolderAndTheme) {
  EXPECT_EQ(call("home_dir")->text, R"("/home/ada")");
  EXPECT_EQ(call("set_theme", R"({"theme":"dark"})")->text, "null");
  EXPECT_EQ(shell.window_theme(), "dark");
  // An unknown name, a wrong type and a missing key get the same refusal.
  for (const char* bad : {R"({"theme":"blue"})", R"({"theme":1})", "{}"}) {
    auto refused = call("set_theme", bad);
    EXPECT_FALSE(refused->ok) << bad;
    EXPECT_EQ(refused->text, "The theme must be light, dark or auto.");
  }
  EXPECT_EQ(shell.window_theme(), "dark");
  for (const char* unknown : {"set_size", "hide", "", "invoke/get_status"}) EXPECT_FALSE(call(unknown)) << unknown;
}

TEST_F(ShellOperationsTest, DialogsAnswerPathNullOrBoolean) {
  dialogs.next_path = "/home/ada/Invoices";
  auto opened = call("open_dialog", R"({"directory":true,"defaultPath":"/home/ada","filters":[{"name":"Calendar export","extensions":["ics"]}]})");
  EXPECT_EQ(opened->text, R"("/home/ada/Invoices")");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_TRUE(dialogs.opened[0].directory);
  EXPECT_EQ(dialogs.opened[0].default_path, "/home/ada");
  EXPECT_EQ(dialogs.opened[0].filters[0].extensions, std::vector<std::string>{"ics"});

  dialogs.next_path.reset();
  // Empty options are valid too: each field falls back to its default.
  EXPECT_EQ(call("open_dialog")->text, "null");

  dialogs.next_confirm = true;
  EXPECT_EQ(call("confirm_dialog", R"({"message":"Move 2 items to the Trash?","okLabel":"Move to Trash","kind":"warning"})")->text, "true");
  EXPECT_TRUE(dialogs.confirmed.back().warning);
  EXPECT_EQ(dialogs.confirmed.back().ok_label, "Move to Trash");
  dialogs.next_confirm = false;
  EXPECT_EQ(call("confirm_dialog", R"({"message":"Sure?"})")->text, "false");

  // A failing dialog comes back as a refusal carrying the dialog's own message.
  dialogs.failing = true;
  auto failed = call("confirm_dialog", R"({"message":"Sure?"})");
  EXPECT_FALSE(failed->ok);
  EXPECT_EQ(failed->text, "Quorvel could not show a dialog.");
}

TEST_F(ShellOperationsTest, MalformedDialogOptionsAreRefusedWithoutADialog) {
  // One fault per case: a directory that is text, a numeric path, filters that are not an array,
  // an extension that is not text, and a filter without a name.
  for (const char* bad : {R"({"directory":"yes"})", R"({"defaultPath":3})", R"({"filters":{"name":"x"}})",
                          R"({"filters":[{"name":"x","extensions":[1]}]})", R"({"filters":[{"extensions":[]}]})"}) {
    auto refused = call("open_dialog", bad);
    EXPECT_FALSE(refused->ok) << bad;
    EXPECT_EQ(refused->text, "The dialog's options are not valid.") << bad;
  }
  EXPECT_FALSE(call("confirm_dialog", R"({"message":["x"]})")->ok);
  EXPECT_TRUE(dialogs.opened.empty());
  EXPECT_TRUE(dialogs.confirmed.empty());
}

}  // namespace
}  // namespace quorvel
