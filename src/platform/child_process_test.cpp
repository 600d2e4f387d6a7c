#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel {
namespace {

TEST(CapturedOutput, AnswersWhatAProgramWroteAndEndsOneThatRunsOnAfterClosingItsOutput) {
  EXPECT_EQ(captured_output({"sh", "-c", "echo one; echo two"}), "one\ntwo\n");
  EXPECT_EQ(captured_output({"sh", "-c", "echo one; exit 3"}), std::nullopt);
  EXPECT_EQ(captured_output({"no-such-program-here"}), std::nullopt);
  // Closing its output is no end: the program is waited for until the deadline, then ended.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(captured_output({"sh", "-c", "echo one; exec >&-; exec sleep 600"}), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(5));
}

}  // namespace
}  // namespace quorvel
