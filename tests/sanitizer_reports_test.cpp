// Every sanitizer's report of every program a test starts fails that test with the report's text
// (support/sanitizer_reports.h): a program the test runs, and a forked copy of the test that never
// runs another, whether or not it moved its standard error. Each case takes the report it causes,
// so the check after each test finds none. Only a sanitizer build reports; elsewhere the cases skip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sanitizer_faults.h"
#include "support/child_exit.h"
#include "platform/sanitizer_build.h"
#include "support/sanitizer_reports.h"

extern char** environ;

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

pid_t run_fault_program(const char* fault) {
  const std::string program = QUORVEL_SANITIZER_FAULT;
  std::vector<char*> args{const_cast<char*>(program.c_str()), const_cast<char*>(fault), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) return -1;
  return child;
}

pid_t fork_into_fault(const char* fault) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(commit_sanitizer_fault(fault, 1));
  return child;
}

// As a child that hands its standard error to something else (a program it runs, a log) does.
pid_t fork_into_fault_with_standard_error_moved(const char* fault) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int elsewhere = ::open("/dev/null", O_WRONLY);
    if (elsewhere < 0 || ::dup2(elsewhere, STDERR_FILENO) < 0) ::_exit(3);
    ::_exit(commit_sanitizer_fault(fault, 1));
  }
  return child;
}

TEST(ChildSanitizerReports, EveryFaultOfARunOrForkedChildReachesItsTest) {
  if (!kSanitizerBuild) GTEST_SKIP() << "only a sanitizer build reports faults";
  for (const auto& fault : kSanitizerFaults) {
    const struct {
      const char* how;
      pid_t (*start)(const char*);
    } children[] = {{"run", run_fault_program},
                    {"forked", fork_into_fault},
                    {"forked, its standard error moved", fork_into_fault_with_standard_error_moved}};
    for (const auto& [how, start] : children) {
      SCOPED_TRACE(std::string(how) + " child, " + fault.name);
      const pid_t child = start(fault.name);
      ASSERT_GT(child, 0);
      const auto status = wait_for_child_exit(child, 120s);
      ASSERT_TRUE(status.has_value()) << "the child did not end";
      EXPECT_NE(*status, 0) << "the child's fault did not end it";
      const auto reports = take_child_sanitizer_reports();
      ASSERT_EQ(reports.size(), 1u) << "the child's report did not reach the reports folder";
      EXPECT_THAT(reports.front(), ::testing::HasSubstr(fault.reported));
    }
  }
}

}  // namespace
}  // namespace quorvel::testing
