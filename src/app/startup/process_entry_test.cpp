// Ending the process and starting it again after an update: run in a child process, since a
// restart replaces the program that asks for it.
#include "app/startup/process_entry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fake_platform.h"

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

TEST(ProcessEntryTest, WithoutARestartTheProcessEndsWithItsCode) {
  EXPECT_EQ(exit_status_of([] { finish_process(7); }), 7);
}

}  // namespace
}  // namespace quorvel
