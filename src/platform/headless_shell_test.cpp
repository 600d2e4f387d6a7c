/*
 * Runs the headless shell against a fake launcher and a temporary folder and file, and checks what
 * it prints, opens and returns. The tests post their tasks before calling run, since run keeps the
 * calling thread until a task calls request_exit. Addresses from make_shell are numbered, so the
 * printed text shows how often and in which order the page was presented.
 */
#include "platform/headless_shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "support/fake_platform.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

WindowConfig main_window() {
  WindowConfig config;
  config.label = "main";
  return config;
}

class HeadlessShellTest : public ::testing::Test {
 protected:
  HeadlessShellTest() : out(std::tmpfile()) {}
  ~HeadlessShellTest() override { std::fclose(out); }

  // The shell is built directly in the caller's variable; its mutex makes it neither copyable nor
  // movable.
  HeadlessShell make_shell(Launcher* browser) {
    return HeadlessShell(main_thread, {.new_page_url = [this] { return "http://127.0.0.1:9/launch/" + std::to_string(++urls); },
                                       .browser = browser,
                                       .launch_page_folder = folder.home(),
                                       .out = out});
  }
  std::string printed() {
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  testing::TempHome folder;
  SerialExecutor main_thread;
  testing::FakeLauncher browser;
  std::FILE* out;
  int urls = 0;
};

TEST_F(HeadlessShellTest, OpensThePageAfterSetUpAndAgainWhenShown) {
  HeadlessShell shell = make_shell(&browser);
  // Runs in the loop, after run has presented address 1; show_window then presents address 2.
  main_thread.post([&] {
    EXPECT_TRUE(shell.hide_window("main"));
    EXPECT_TRUE(shell.show_window("main"));
    shell.request_exit(7);
  });
  auto code = shell.run({main_window()}, [] { return Status(); });
  EXPECT_EQ(code.value(), 7);
  // The browser is given the private page, which forwards to the newest address.
  const std::string page = folder.path("launch.html").string();
  EXPECT_EQ(browser.opened(), (std::vector<std::string>{page, page}));
  struct stat info {};
  ASSERT_EQ(::stat(page.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_NE(testing::read_text_file(page).find("url=http://127.0.0.1:9/launch/2\""), std::string::npos);
  EXPECT_EQ(printed(),
            "Quorvel is running; its interface is at http://127.0.0.1:9/launch/1\n"
            "Quorvel is running; its interface is at http://127.0.0.1:9/launch/2\n");
}

TEST_F(HeadlessShellTest, AHiddenStartOrNoDisplayOnlyPrintsWhereThePageIs) {
  HeadlessShell shell = make_shell(&browser);
  main_thread.post([&] { shell.request_exit(0); });
  // Set-up hides main before run looks at its visibility, so the address is printed but the
  // browser is left alone.
  EXPECT_EQ(shell.run({main_window()}, [&] { return shell.hide_window("main"); }).value(), 0);
  EXPECT_TRUE(browser.opened().empty());

  SerialExecutor other_thread;
  // Main is visible here, but with no browser present_page returns before it needs a launch page
  // folder.
  HeadlessShell no_display(other_thread, {.new_page_url = [] { return std::string("u"); }, .browser = nullptr, .out = out});
  other_thread.post([&] { no_display.request_exit(0); });
  EXPECT_TRUE(no_display.run({main_window()}, [] { return Status(); }).ok());
  EXPECT_EQ(printed(), "Quorvel is running; its interface is at http://127.0.0.1:9/launch/1\n"
                       "Quorvel is running; its interface is at u\n");
}

TEST_F(HeadlessShellTest, ASetUpFailureIsAnsweredBeforeTheLoopRuns) {
  HeadlessShell shell = make_shell(&browser);
  // A failing set_up makes run return before it presents the page or enters the loop, so no task
  // has to end it.
  auto outcome = shell.run({main_window()}, [] { return Status(fail("disk full")); });
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().message, "disk full");
  EXPECT_TRUE(printed().empty());
  EXPECT_FALSE(shell.show_window("panel").ok());
}

}  // namespace
}  // namespace quorvel
