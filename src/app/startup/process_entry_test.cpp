// Ending the process and starting it again after an update, the update's answer first: run in a
// child process, since a restart replaces the program that asks for it.
#include "app/startup/process_entry.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/bridge/secret_text.h"
#include "support/bridge_client.h"
#include "support/child_exit.h"
#include "support/fake_platform.h"
#include "support/patience.h"

namespace quorvel {
namespace {

// The exit status of a child that runs `body`.
int exit_status_of(void (*body)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessEntryTest, ARestartStartsTheExecutableWithTheSameArgumentsAndNoInheritedDescriptors) {
  const int status = exit_status_of([] {
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(98);
    testing::FakeShell shell;
    // The new program exits 42 only when the pipe was not handed down to it.
    const std::string probe = "[ -e /proc/$$/fd/" + std::to_string(ends[0]) + " ] && exit 1; exit 42";
    restart_promptly(shell, "/bin/sh", {"sh", "-c", probe});
    finish_process(0);
  });
  EXPECT_EQ(status, 42);
}

// A command that asks for a restart and answers a little later, as installing an update does.
class RestartingInvoker final : public CommandInvoker {
 public:
  bool invoke(std::string, nlohmann::ordered_json, InvokeAnswerFn answer) override {
    restart_promptly(shell, "/bin/sh", {"sh", "-c", "exit 42"});
    asked = true;
    std::thread([answer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      answer({true, "null"});
    }).detach();
    return true;
  }
  testing::FakeShell shell;
  std::atomic<bool> asked{false};
};

TEST(ProcessEntryTest, TheAnswerOfTheCommandThatRestartsIsSentFirst) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string key = generate_invoke_key();
  const pid_t child = ::fork();
  if (child == 0) {
    RestartingInvoker invoker;
    BridgeServer bridge(invoker, key);
    if (!bridge.start()) ::_exit(98);
    const int port = bridge.port();
    if (::write(ends[1], &port, sizeof port) != sizeof port) ::_exit(97);
    // The main loop ends as soon as the restart is asked for.
    while (!invoker.asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finish_process_after_answers(bridge, 0);
  }
  ::close(ends[1]);
  int port = 0;
  pollfd readable{ends[0], POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, static_cast<int>(std::chrono::milliseconds(testing::kPatience).count())), 1)
      << "the child's bridge did not start within a minute";
  ASSERT_EQ(::read(ends[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  ::close(ends[0]);

  const auto reply = testing::BridgeClient(port, key).invoke("install_update");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "null");
  const auto ended = testing::wait_for_child_exit(child, testing::kPatience);
  ASSERT_TRUE(ended) << "the child did not restart within a minute";
  const int status = *ended;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;
}

TEST(ProcessEntryTest, WithoutARestartTheProcessEndsWithItsCode) {
  EXPECT_EQ(exit_status_of([] { finish_process(7); }), 7);
}

}  // namespace
}  // namespace quorvel
