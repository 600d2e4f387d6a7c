#include "understand/extract/pdf_text.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <stdexcept>

#include "support/pdf_maker.h"
#include "support/temp_home.h"
#include "understand/extract/pdf_child.h"
#include "understand/extract/pdf_reader.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::TempHome;

std::optional<std::string> reader_hangs(const PdfSource&, std::size_t) {
  for (;;) pause();
}
std::optional<std::string> reader_crashes(const PdfSource&, std::size_t) {
  raise(SIGSEGV);
  return "unreachable";
}
std::optional<std::string> reader_aborts(const PdfSource&, std::size_t) { std::abort(); }
std::optional<std::string> reader_throws(const PdfSource&, std::size_t) { throw std::runtime_error("parse error"); }
std::optional<std::string> reader_finds_nothing(const PdfSource&, std::size_t) { return std::nullopt; }
std::optional<std::string> reader_tells_its_thread(const PdfSource&, std::size_t) {
  char name[16] = {};
  prctl(PR_GET_NAME, name);
  return std::string(name);
}

// The words of `text`, one space apart.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string word, joined;
  while (in >> word) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

bool nothing_left_to_reap() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(PdfTextInProcess, ReadsEveryPageInOrderFromAFileOrFromMemory) {
  TempHome home;
  const std::string pdf = testing::text_pdf({"Invoice 2024-117\nTotal due: 1,250.00 EUR", "Page two (terms)"});
  const auto path = home.write("invoice.pdf", pdf);
  for (const auto& source : {PdfSource::file(path), PdfSource::bytes(pdf)}) {
    const auto text = pdf_text_in_process(source);
    ASSERT_TRUE(text);
    EXPECT_EQ(words(*text), "Invoice 2024-117 Total due: 1,250.00 EUR Page two (terms)");
  }
}

TEST(PdfTextInProcess, DamagedMissingOrEmptyPdfGivesNothingQuickly) {
  TempHome home;
  std::string cut = testing::text_pdf({"This file was cut short in the middle"});
  cut.resize(cut.size() / 3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(pdf_text_in_process(PdfSource::bytes("%PDF-1.7\n\x00\xff garbage")), std::nullopt);
  EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.write("cut.pdf", cut))), std::nullopt);
  EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.path("missing.pdf"))), std::nullopt);
  EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.path(""))), std::nullopt);  // a folder
  EXPECT_EQ(pdf_text_in_process(PdfSource::bytes("")), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST(PdfTextInProcess, HangingReaderIsKilledAfterTheWaitAndTheCallerGoesOn) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read_pdf_in_child(PdfSource::bytes("%PDF"), reader_hangs, 4000ms, 1024), std::nullopt);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 4s);
  EXPECT_LT(took, 5s);
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST(PdfTextInProcess, CrashingOrFailingReaderCostsOnlyItsAnswer) {
  for (const PdfReader reader : {reader_crashes, reader_aborts, reader_throws, reader_finds_nothing}) {
    EXPECT_EQ(read_pdf_in_child(PdfSource::bytes("%PDF"), reader, 4000ms, 1024), std::nullopt);
  }
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST(PdfTextInProcess, ReaderRunsUnderTheContainedThreadName) {
  EXPECT_EQ(read_pdf_in_child(PdfSource::bytes("%PDF"), reader_tells_its_thread, 4000ms, 1024), "quorvel-pdf");
}

TEST(PdfReader, TextIsCutAtTheCapWithoutSplittingACharacter) {
  const std::string pdf = testing::text_pdf({"caf\xE9 au lait", "second page"});
  EXPECT_EQ(read_pdf_text(PdfSource::bytes(pdf), 4), "caf");  // the cap falls inside the two bytes of é
  EXPECT_EQ(read_pdf_text(PdfSource::bytes(pdf), 5), "caf\xC3\xA9");
}

}  // namespace
}  // namespace quorvel
