#include "understand/ocr/ocr_helper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "support/temp_home.h"
#include "support/patience.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::TempHome;

// A stand-in tool: a shell script with the given body.
std::filesystem::path fake_tool(const TempHome& home, const std::string& body) {
  const auto path = home.write("tools/fake-ocr", "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0700);
  return path;
}

TEST(OcrRunner, AnswersTheTrimmedTextOfASuccessfulRun) {
  TempHome home;
  const auto tool = fake_tool(home, "printf '\\n\\t  %s\\n\\n%s \\342\\200\\203\\n' \"$1\" \"$2\"");
  // U+2003 (em space) counts as white space at the end as well.
  EXPECT_EQ(run_ocr_tool(tool, {"--pdf", "a file.pdf"}, testing::kPatience), "--pdf\n\na file.pdf");
}

TEST(OcrRunner, FailedOrEmptyRunsGiveNothing) {
  TempHome home;
  const char* bodies[] = {
      "echo text; exit 1",             // tool failure
      "echo usage >&2; exit 2",        // usage error
      "echo text; kill -SEGV $$",      // crash
      "printf '\\n \\n'",              // nothing but white space
      "printf 'caf\\351 au lait\\n'",  // not UTF-8
  };
  for (const char* body : bodies) {
    EXPECT_EQ(run_ocr_tool(fake_tool(home, body), {}, testing::kPatience), std::nullopt) << body;
  }
}

TEST(OcrRunner, ToolStillRunningAtTheLimitIsKilledAndReaped) {
  TempHome home;
  const auto tool = fake_tool(home, "echo partial; exec sleep 300");  // killed at 1 s, not waited for
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_ocr_tool(tool, {}, 1s), std::nullopt);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 1s);
  EXPECT_LT(took, 30s);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(FinishOcrText, TrimsTheEndsAndWritesOutLigaturesButKeepsLinesAndLength) {
  const std::string long_line(10000, 'x');
  EXPECT_EQ(finish_ocr_text("\u2003 \xEF\xAC\x81nal notice\n\n  second   line \n"), "final notice\n\n  second   line");
  EXPECT_EQ(finish_ocr_text(long_line), long_line);
  EXPECT_EQ(finish_ocr_text(" \n\t\u00A0"), std::nullopt);
  EXPECT_EQ(finish_ocr_text(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace quorvel
