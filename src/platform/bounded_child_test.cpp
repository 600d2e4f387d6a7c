#include "platform/bounded_child.h"

#include <gtest/gtest.h>

#include "platform/quitting.h"
#include "platform/sanitizer_build.h"
#include "support/patience.h"
#include "support/sanitizer_reports.h"
#include "support/temp_home.h"

#include <sys/socket.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::TempHome;

ChildResult shell(const std::string& script, std::chrono::milliseconds limit = testing::kPatience, std::size_t cap = 1 << 20) {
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
  const auto run = run_program("/bin/sh", {"-c", "echo $QUORVEL_TEST_KEPT $QUORVEL_TEST_SET"}, testing::kPatience, 64,
                               {"QUORVEL_TEST_SET=new"});
  EXPECT_EQ(run.output, "kept new\n");
  unsetenv("QUORVEL_TEST_KEPT");
  unsetenv("QUORVEL_TEST_SET");
}

TEST(BoundedChild, OutputLargerThanAPipeIsReadWhileTheChildRunsAndCappedAtTheLimit) {
  const auto big = shell("head -c 1000000 /dev/zero", testing::kPatience, 300000);
  EXPECT_TRUE(big.exited_with(0));
  EXPECT_EQ(big.output.size(), 300000u);
  EXPECT_TRUE(big.truncated);
}

// Killed at its limit vs. waited for: a child that would run 120 s, a bound of 30 s.
TEST(BoundedChild, ChildStillRunningAtTheLimitIsKilledAndReaped) {
  const auto start = std::chrono::steady_clock::now();
  const auto slow = shell("echo started; exec sleep 120", 300ms);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(slow.end, ChildResult::End::TimedOut);
  EXPECT_LT(took, 30s);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
  EXPECT_EQ(errno, ECHILD);
}

// The process left behind would hold the output for 120 s; the child itself ends at once.
TEST(BoundedChild, ProcessLeftBehindHoldingTheOutputIsNotWaitedFor) {
  const TempHome home;
  const auto left_pid = home.path("left.pid");
  const auto start = std::chrono::steady_clock::now();
  const auto run = shell("echo done; sleep 120 & echo $! > '" + left_pid.string() + "'", 60s);
  const auto took = std::chrono::steady_clock::now() - start;
  pid_t left = 0;
  std::ifstream(left_pid) >> left;
  if (left > 0) kill(left, SIGKILL);
  EXPECT_TRUE(run.exited_with(0));
  EXPECT_EQ(run.output, "done\n");
  EXPECT_LT(took, 30s);
}

TEST(BoundedChild, ProgramThatCannotStartIsNotStarted) {
  EXPECT_EQ(run_program("/nonexistent/tool", {}, 1s, 64).end, ChildResult::End::NotStarted);
}

TEST(BoundedChild, ConversingChildAnswersOnItsSocketAndWritingAfterItsEndFailsWithoutSignal) {
  ConversingChild child = start_conversing_program("/bin/sh", {"-c", "read line; echo \"got $line\""});
  ASSERT_GT(child.pid, 0);
  ASSERT_EQ(send(child.fd.get(), "hello\n", 6, MSG_NOSIGNAL), 6);
  const ChildResult answer = watch_child(child.pid, child.fd.release(), testing::kPatience, 64);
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

// A program capped at 16 MB cannot build a 20 MB text; uncapped, it can.
TEST(BoundedChild, ACappedProgramCannotTakeMoreMemoryThanItsCap) {
  const std::vector<std::string> build = {"-c", "x=$(head -c 20000000 /dev/zero | tr '\\0' a); echo ${#x}"};
  EXPECT_EQ(run_program("/bin/sh", build, 60s, 64).output, "20000000\n");
  const ChildResult capped = run_program("/bin/sh", build, 60s, 64, {}, uint64_t{16} << 20);
  EXPECT_FALSE(capped.exited_with(0));
  EXPECT_EQ(capped.output, "");
}

// A forked child answers on its pipe with its own exit status; capped at 16 MB beyond what it shares
// with this program, it cannot take 64 MB more (this program's own memory does not count).
TEST(BoundedChild, AForkedChildAnswersAndItsMemoryIsCappedBeyondWhatItShares) {
  const std::string held(uint64_t{32} << 20, 'x');  // shared with the child, not counted
  const auto answer = [&](int out) { return ::write(out, held.data(), 5) == 5 ? 3 : 1; };
  const ChildResult answered = run_forked(answer, 60s, 64, uint64_t{16} << 20);
  EXPECT_TRUE(answered.exited_with(3));
  EXPECT_EQ(answered.output, "xxxxx");
  const auto greedy = [](int out) {
    const std::string big(uint64_t{64} << 20, 'y');
    return ::write(out, big.data() + big.size() / 2, 1) == 1 ? 0 : 1;
  };
  EXPECT_TRUE(run_forked(greedy, 60s, 64, 0).exited_with(0));
  if (kSanitizerBuild) return;  // the sanitizers report an allocation over the cap as a fault of their own
  EXPECT_TRUE(run_forked(greedy, 60s, 64, uint64_t{16} << 20).exited_with(kOutOfMemoryExit));
}

// Drops eight allocations; at least seven are out of every register when the leak check runs.
[[gnu::noinline]] int leak(int) {
  static char* volatile last = nullptr;
  for (int i = 0; i < 8; ++i) last = new char[64];
  return last ? 0 : 1;
}

// A sanitizer build checks a forked child's leaks as it ends, when this program had no other thread
// at the fork: another thread's stack is not in the child, so what it held would count as leaked.
TEST(BoundedChild, ASanitizerBuildChecksTheLeaksOfAChildForkedFromOneThread) {
  if (!kSanitizerBuild) GTEST_SKIP() << "only a sanitizer build checks leaks";
  EXPECT_FALSE(run_forked(leak, 60s, 64, 0).exited_with(0));
  const auto reports = testing::take_child_sanitizer_reports();
  ASSERT_EQ(reports.size(), 1u) << "the child's leak was not reported";
  EXPECT_NE(reports.front().find("detected memory leaks"), std::string::npos) << reports.front();

  std::atomic<bool> forked = false;
  std::thread holder([&] {
    const std::vector<std::string> held(100, std::string(100, 'x'));  // only on this thread's stack
    while (!forked) std::this_thread::sleep_for(10ms);
  });
  const auto clean = [](int) { return 0; };
  EXPECT_TRUE(run_forked(clean, 60s, 64, 0).exited_with(0));
  forked = true;
  holder.join();
  EXPECT_TRUE(testing::take_child_sanitizer_reports().empty());
}

TEST(BoundedChild, QuittingKillsAWaitedChildAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  std::thread quit([] {
    std::this_thread::sleep_for(100ms);
    begin_quitting();
  });
  const auto run = run_program("/bin/sleep", {"120"}, 300s, 64);
  quit.join();
  reset_quitting();
  EXPECT_EQ(run.end, ChildResult::End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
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
    const std::string report = "echo $$ >&" + std::to_string(pid_pipe[1]) + "; exec sleep 300";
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
  const bool gone = testing::wait_until([&] {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid_field, name, state;
    return !(stat >> pid_field >> name >> state) || state == "Z" || state == "X";
  });
  EXPECT_TRUE(gone) << "the child outlived the program that started it";
}

}  // namespace
}  // namespace quorvel
