#include "platform/bounded_child.h"

#include <gtest/gtest.h>

#include "platform/quitting.h"

#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

ChildResult shell(const std::string& script, std::chrono::milliseconds limit = 5s, std::size_t cap = 1 << 20) {
  return run_program("/bin/sh", {"-c", script}, limit, cap);
}

TEST(BoundedChild, CollectsOutputAndExitStatus) {
  const auto ok = shell("printf 'hello\\n'; echo oops >&2");
  EXPECT_TRUE(ok.exited_with(0));
  EXPECT_EQ(ok.output, "hello\n");  // standard error is not mixed in

  EXPECT_TRUE(shell("exit 3").exited_with(3));
  const auto killed = shell("kill -SEGV $$");
  EXPECT_EQ(killed.end, ChildResult::End::Signalled);
  EXPECT_EQ(killed.code, SIGSEGV);
}

TEST(BoundedChild, EnvironmentIsInheritedWithExtraEntriesOnTop) {
  setenv("QUORVEL_TEST_KEPT", "kept", 1);
  setenv("QUORVEL_TEST_SET", "old", 1);
  const auto run = run_program("/bin/sh", {"-c", "echo $QUORVEL_TEST_KEPT $QUORVEL_TEST_SET"}, 5s, 64,
                               {"QUORVEL_TEST_SET=new"});
  EXPECT_EQ(run.output, "kept new\n");
  unsetenv("QUORVEL_TEST_KEPT");
  unsetenv("QUORVEL_TEST_SET");
}

TEST(BoundedChild, OutputLargerThanAPipeIsReadWhileTheChildRunsAndCappedAtTheLimit) {
  const auto big = shell("head -c 1000000 /dev/zero", 5s, 300000);
  EXPECT_TRUE(big.exited_with(0));
  EXPECT_EQ(big.output.size(), 300000u);
  EXPECT_TRUE(big.truncated);
}

TEST(BoundedChild, ChildStillRunningAtTheLimitIsKilledAndReaped) {
  const auto start = std::chrono::steady_clock::now();
  const auto slow = shell("echo started; exec sleep 30", 300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(slow.end, ChildResult::End::TimedOut);
  EXPECT_LT(took, 2s);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
  EXPECT_EQ(errno, ECHILD);
}

TEST(BoundedChild, QuickChildIsSeenWithoutWaitingForThePollInterval) {
  auto best = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_program("/bin/true", {}, 5s, 64).exited_with(0));
    best = std::min(best, std::chrono::steady_clock::now() - start);
  }
  EXPECT_LT(best, 35ms);  // a missed end would cost a whole 40 ms poll interval
}

TEST(BoundedChild, ProcessLeftBehindHoldingTheOutputIsNotWaitedFor) {
  const auto start = std::chrono::steady_clock::now();
  const auto run = shell("echo done; sleep 3 &", 10s);
  EXPECT_TRUE(run.exited_with(0));
  EXPECT_EQ(run.output, "done\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(BoundedChild, ProgramThatCannotStartIsNotStarted) {
  EXPECT_EQ(run_program("/nonexistent/tool", {}, 1s, 64).end, ChildResult::End::NotStarted);
}

TEST(BoundedChild, ConversingChildAnswersOnItsSocketAndWritingAfterItsEndFailsWithoutSignal) {
  ConversingChild child = start_conversing_program("/bin/sh", {"-c", "read line; echo \"got $line\""});
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(send(child.fd.get(), "hello\n", 6, MSG_NOSIGNAL), 6);
  const ChildResult answer = watch_child(child.pid, child.fd.release(), 5s, 64);
  EXPECT_TRUE(answer.exited_with(0));
  EXPECT_EQ(answer.output, "got hello\n");

  ConversingChild gone = start_conversing_program("/bin/true", {});
  ASSERT_GT(gone.pid, 0);
  ASSERT_EQ(waitpid(gone.pid, nullptr, 0), gone.pid);
  EXPECT_EQ(send(gone.fd.get(), "x", 1, MSG_NOSIGNAL), -1);  // the test program is still alive to see it
  EXPECT_EQ(errno, EPIPE);

  EXPECT_EQ(start_conversing_program("/nonexistent/tool", {}).pid, -1);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
}

TEST(BoundedChild, QuittingKillsAWaitedChildAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  std::thread quit([] {
    std::this_thread::sleep_for(100ms);
    begin_quitting();
  });
  const auto run = run_program("/bin/sleep", {"30"}, 60s, 64);
  quit.join();
  reset_quitting();
  EXPECT_EQ(run.end, ChildResult::End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // reaped
}

// The program is killed with SIGKILL, so nothing of it can end its children: the kernel must.
TEST(BoundedChild, ChildDiesWithTheProgramThatStartedIt) {
  int pid_pipe[2];
  ASSERT_EQ(pipe(pid_pipe), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(pid_pipe[0]);
    const std::string report = "echo $$ >&" + std::to_string(pid_pipe[1]) + "; exec sleep 30";
    // The pipe is not close-on-exec, so the child can write its number to it.
    run_program("/bin/sh", {"-c", report}, 60s, 64);
    _exit(0);
  }
  close(pid_pipe[1]);
  char text[32] = {};
  ASSERT_GT(read(pid_pipe[0], text, sizeof text - 1), 0);
  close(pid_pipe[0]);
  const pid_t child = std::atoi(text);
  ASSERT_GT(child, 0);
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  bool gone = false;
  while (!gone && std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid_field, name, state;
    gone = !(stat >> pid_field >> name >> state) || state == "Z" || state == "X";
    if (!gone) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace quorvel
