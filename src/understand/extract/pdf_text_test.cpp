#include "understand/extract/pdf_text.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/quitting.h"
#include "support/pdf_maker.h"
#include "support/temp_home.h"
#include "support/text_image.h"
#include "understand/extract/file_text_server_scope.h"
#include "understand/extract/file_text_server.h"
#include "understand/ocr/ocr_budget.h"
#include "understand/ocr/ocr_helper.h"
#include "understand/reading_patience.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::TempHome;

// The words of `text`, one space apart.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string word, joined;
  while (in >> word) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// Far longer than any bound below: a reading given this long that ends early saw the failure.
constexpr std::chrono::milliseconds kLongWait = 120s;
// The text cap pdf_text_in_process reads with.
constexpr std::size_t kTextCap = 1u << 20;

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
  {
    // One server for all five. None of the readings may wait for the time limit: a reading that
    // does ends the server, and the next one would start another.
    const FileTextServerScope scope;
    EXPECT_EQ(pdf_text_in_process(PdfSource::bytes("%PDF-1.7\n\x00\xff garbage")), std::nullopt);
    EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.write("cut.pdf", cut))), std::nullopt);
    EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.path("missing.pdf"))), std::nullopt);
    EXPECT_EQ(pdf_text_in_process(PdfSource::file(home.path(""))), std::nullopt);  // a folder
    EXPECT_EQ(pdf_text_in_process(PdfSource::bytes("")), std::nullopt);
    EXPECT_EQ(scope.server().starts(), 1);
    EXPECT_FALSE(nothing_left_to_reap()) << "the last reading ended its server";
  }
  EXPECT_TRUE(nothing_left_to_reap());
}

// A stand-in for the PDF text server: its first start runs the shell commands `first` (which
// misbehave); later starts are the real server of the installed tool. A stand-in that hangs sleeps
// for minutes, far longer than any bound below.
class StandInServer {
 public:
  StandInServer(const TempHome& home, const std::string& first) : script_(home.path("server.sh")) {
    const auto done = home.path("first-start-done");
    home.write("server.sh", "#!/bin/sh\nif [ ! -e '" + done.string() + "' ]; then : > '" + done.string() + "'; " + first +
                                "; fi\nexec '" + ocr_helper_path()->string() + "' \"$@\"\n");
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  FileTextServer::Program program() const {
    return [script = script_] { return std::optional<std::filesystem::path>(script); };
  }

 private:
  std::filesystem::path script_;
};

// The recognition tool, which also serves PDF text, is installed for the whole test program by the
// environment in ocr_tool_test.cpp.
class FileTextServers : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ocr_helper_path()); }
  TempHome home;
  const std::string pdf = testing::text_pdf({"Invoice 2024-117\nTotal due: 1,250.00 EUR"});
};

TEST_F(FileTextServers, AScopeStartsOneServerForManyPdfsAndEndsItWithTheScope) {
  const auto path = home.write("invoice.pdf", pdf);
  {
    const FileTextServerScope scope;
    for (int i = 0; i < 5; ++i) {
      const auto text = pdf_text_in_process(i % 2 ? PdfSource::file(path) : PdfSource::bytes(pdf));
      ASSERT_TRUE(text);
      EXPECT_EQ(words(*text), "Invoice 2024-117 Total due: 1,250.00 EUR");
    }
    EXPECT_EQ(pdf_text_in_process(PdfSource::bytes("%PDF-1.7 damaged")), std::nullopt);
    // More than a socket takes at once either way; the text stops at the 1 MiB cap.
    std::string page;
    for (int line = 0; line < 60; ++line) page += "Line " + std::to_string(line) + " of a long report, always the same words\n";
    const std::string long_pdf = testing::text_pdf(std::vector<std::string>(600, page));
    const auto long_text = pdf_text_in_process(PdfSource::bytes(long_pdf));
    ASSERT_TRUE(long_text);
    EXPECT_GT(long_pdf.size(), 2u << 20);
    EXPECT_EQ(long_text->size(), 1u << 20);
    EXPECT_EQ(scope.server().starts(), 1);
  }
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST_F(FileTextServers, ServerThatFailsIsKilledAndReapedAndTheNextReadingStartsAFreshOne) {
  struct Case {
    const char* name;
    std::string first;
  };
  const Case cases[] = {
      {"crashes", "kill -SEGV $$"},
      {"exits", "exit 0"},
      {"breaks the framing", R"(printf '\007\000\000\000\000\000\000\000\000'; exec sleep 300)"},
      {"answers over the cap", R"(printf '\000\000\000\040\000\000\000\000\000'; exec sleep 300)"},  // 2 MiB
      {"breaks off its answer", R"(printf '\000\144\000\000\000\000\000\000\000hello'; exit 0)"},
  };
  for (const auto& c : cases) {
    const TempHome own_home;
    const StandInServer stand_in(own_home, c.first);
    // Given minutes to answer, the failure must still be seen at once.
    FileTextServer server(stand_in.program());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.read(PdfSource::bytes(pdf), kLongWait, kTextCap), std::nullopt) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << c.name;
    EXPECT_TRUE(nothing_left_to_reap()) << c.name;
    const auto text = server.read(PdfSource::bytes(pdf), kLongWait, kTextCap);
    EXPECT_TRUE(text && words(*text) == "Invoice 2024-117 Total due: 1,250.00 EUR") << c.name;
    EXPECT_EQ(server.starts(), 2) << c.name;
  }
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST_F(FileTextServers, HangingServerIsKilledAfterTheWaitAndTheCallerGoesOn) {
  const StandInServer server(home, "exec sleep 300");
  const FileTextServerScope scope(server.program());
  {
    const ScopedReadingPatience at_the_limit(1);  // the program's own wait, 4 s
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pdf_text_in_process(PdfSource::bytes(pdf)), std::nullopt);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 4s);
    EXPECT_LT(took, 30s);
  }
  EXPECT_TRUE(nothing_left_to_reap());
  EXPECT_TRUE(pdf_text_in_process(PdfSource::bytes(pdf)));
}

TEST_F(FileTextServers, QuittingEndsAWaitedReadingAtOnce) {
  const StandInServer stand_in(home, "exec sleep 300");
  FileTextServer server(stand_in.program());
  std::thread quit([] {
    std::this_thread::sleep_for(100ms);
    begin_quitting();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server.read(PdfSource::bytes(pdf), kLongWait, kTextCap), std::nullopt);
  quit.join();
  reset_quitting();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST_F(FileTextServers, ServerThatIgnoresTheEndOfItsInputIsKilledWhenTheScopeEnds) {
  const StandInServer server(home, R"(printf '\001\000\000\000\000\000\000\000\000'; exec sleep 300)");
  const auto start = std::chrono::steady_clock::now();
  {
    const FileTextServerScope scope(server.program());
    EXPECT_EQ(pdf_text_in_process(PdfSource::bytes(pdf)), std::nullopt);  // a well-formed "none"
    EXPECT_EQ(scope.server().starts(), 1);
    EXPECT_FALSE(nothing_left_to_reap());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_TRUE(nothing_left_to_reap());
}

// A damaged PDF of 1.3 KB whose cross-reference table claims 8 million entries keeps the PDF
// library busy for many seconds and hundreds of megabytes: it costs its wait, and a fresh server
// reads the next PDF.
TEST_F(FileTextServers, APdfThatKeepsTheLibraryBusyCostsItsWaitAndTheNextIsRead) {
  const auto busy = std::filesystem::path(QUORVEL_FIXTURES) / "fuzz/pdf_text_server_fuzz/xref-of-8-million-entries.pdf";
  ASSERT_TRUE(std::filesystem::is_regular_file(busy));
  {
    const FileTextServerScope scope;
    {
      const ScopedReadingPatience at_the_limit(1);  // what it costs is the program's own wait
      (void)pdf_text_in_process(PdfSource::file(busy));  // a machine fast enough may read it within the wait
    }
    const auto text = pdf_text_in_process(PdfSource::bytes(pdf));
    ASSERT_TRUE(text);
    EXPECT_EQ(words(*text), "Invoice 2024-117 Total due: 1,250.00 EUR");
  }
  EXPECT_TRUE(nothing_left_to_reap());
}

TEST_F(FileTextServers, WithoutTheToolThereIsNoText) {
  const FileTextServerScope scope([] { return std::optional<std::filesystem::path>(); });
  EXPECT_EQ(pdf_text_in_process(PdfSource::bytes(pdf)), std::nullopt);
  EXPECT_EQ(scope.server().starts(), 0);
}

// The routes below run the recognition tool this program carries (installed for the whole test
// program by the environment in ocr_tool_test.cpp).
class PdfAndImageRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ocr_helper_path());
  }
  void spend_budget_down_to(int64_t left) {
    while (budget.left() > left) budget.take();
  }
  std::filesystem::path picture(const std::string& name, const std::string& words) {
    const auto path = home.path(name);
    EXPECT_TRUE(testing::write_text_picture({words}, path));
    return path;
  }
  std::filesystem::path scan(const std::string& name, const std::string& words) {
    return home.write(name, testing::scanned_pdf({testing::text_gray_image({words, 1275, 1650, 60})}));
  }
  ExtractOutcome pdf(const std::filesystem::path& path) {
    return extract_pdf_text(path, std::filesystem::file_size(path), budget);
  }
  ExtractOutcome image(const std::filesystem::path& path) {
    return ocr_image(path, std::filesystem::file_size(path), budget);
  }
  TempHome home;
  OcrBudget budget;
};

TEST_F(PdfAndImageRoutes, OwnTextOf30LettersOrDigitsIsEnoughAnd29GoesToTheTool) {
  const auto enough = home.write("enough.pdf", testing::text_pdf({"Order  abcde fghij klmno\npqrst u1234"}));
  EXPECT_EQ(pdf(enough), ExtractOutcome::of_text("Order abcde fghij klmno\npqrst u1234"));
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun);

  const auto poor = home.write("poor.pdf", testing::text_pdf({"Order  abcde fghij klmno\npqrst 1234"}));
  EXPECT_TRUE(pdf(poor).has_text());
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 1);
}

TEST_F(PdfAndImageRoutes, ScannedPdfAndImageAreReadByTheToolKeepingLineBreaks) {
  EXPECT_EQ(pdf(scan("scan.pdf", "INVOICE 12345\nDUE 2024-05-31")), ExtractOutcome::of_text("INVOICE 12345\nDUE 2024-05-31"));
  EXPECT_EQ(image(picture("invoice.png", "INVOICE 12345")), ExtractOutcome::of_text("INVOICE 12345"));
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 2);
}

TEST_F(PdfAndImageRoutes, PdfOver15MiBGoesStraightToTheTool) {
  const auto letter = home.write("letter.pdf", testing::text_pdf({"Dear customer, your order 4711\nhas been shipped today."}));
  // Read in process or by the tool, the text keeps its line break.
  EXPECT_EQ(pdf(letter), ExtractOutcome::of_text("Dear customer, your order 4711\nhas been shipped today."));
  EXPECT_EQ(extract_pdf_text(letter, 20u << 20, budget),
            ExtractOutcome::of_text("Dear customer, your order 4711\nhas been shipped today."));
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 1);
}

TEST_F(PdfAndImageRoutes, DamagedPdfAndBlankImageGiveNoTextButUseTheirUnit) {
  EXPECT_EQ(pdf(home.write("damaged.pdf", "%PDF-1.4\nnot really\n")), ExtractOutcome::no_text());
  EXPECT_EQ(image(picture("blank.png", "")), ExtractOutcome::no_text());
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 2);
}

TEST_F(PdfAndImageRoutes, AFileWithoutThePdfHeaderIsNeitherReadNorRecognised) {
  // A 2 GiB sparse file named .pdf once kept the tool busy for 25 seconds.
  const auto sparse = home.path("huge.pdf");
  { std::ofstream(sparse) << "not a pdf"; }
  std::filesystem::resize_file(sparse, 2ull << 30);
  const FileTextServerScope scope;  // would start the PDF text server for a reading
  EXPECT_EQ(extract_pdf_text(sparse, 2ull << 30, budget), ExtractOutcome::no_text());
  EXPECT_EQ(pdf(home.write("late.pdf", std::string(1020, ' ') + "%PDF-1.4\n")), ExtractOutcome::no_text());
  EXPECT_EQ(scope.server().starts(), 0);
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun);

  EXPECT_TRUE(starts_as_pdf(home.write("offset.pdf", std::string(1000, '\0') + "%PDF-1.4")));
  EXPECT_FALSE(starts_as_pdf(home.write("late2.pdf", std::string(1020, '\0') + "%PDF-1.4")));
}

TEST_F(PdfAndImageRoutes, SpentBudgetGivesOcrBudgetSpentWithoutRunningTheTool) {
  const auto photo = picture("photo.png", "INVOICE 12345");
  const auto scanned = scan("scan.pdf", "INVOICE 12345");
  const auto letter = home.write("letter.pdf", testing::text_pdf({"Dear customer, your order 4711 has shipped."}));

  spend_budget_down_to(1);
  EXPECT_EQ(image(photo), ExtractOutcome::of_text("INVOICE 12345"));
  EXPECT_EQ(image(photo), ExtractOutcome::budget_spent());
  EXPECT_EQ(pdf(scanned), ExtractOutcome::budget_spent());
  EXPECT_EQ(pdf(letter), ExtractOutcome::of_text("Dear customer, your order 4711 has shipped."));
  EXPECT_EQ(budget.left(), 0);
}

// Inside a scope the scope's server, which runs the same tool, recognises one image after another
// with one engine, between PDF readings, with the same texts and units as one run per image.
TEST_F(PdfAndImageRoutes, InAServerScopeImagesGoToTheScopesServer) {
  const auto letter = home.write("letter.pdf", testing::text_pdf({"Dear customer, your order 4711 has shipped."}));
  const FileTextServerScope scope;
  EXPECT_EQ(image(picture("invoice.png", "INVOICE 12345\nDUE 2024-05-31")),
            ExtractOutcome::of_text("INVOICE 12345\nDUE 2024-05-31"));
  EXPECT_EQ(pdf(letter), ExtractOutcome::of_text("Dear customer, your order 4711 has shipped."));
  EXPECT_EQ(image(picture("blank.png", "")), ExtractOutcome::no_text());
  EXPECT_EQ(image(home.write("notes.png", "not a picture")), ExtractOutcome::no_text());
  EXPECT_EQ(image(picture("receipt.png", "TOTAL 6.10")), ExtractOutcome::of_text("TOTAL 6.10"));
  EXPECT_EQ(scope.server().starts(), 1);
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 4);
}

TEST_F(PdfAndImageRoutes, ImageOver60MiBIsNotReadAndUsesNoUnit) {
  const auto photo = picture("photo.png", "INVOICE 12345");
  EXPECT_EQ(ocr_image(photo, 61u << 20, budget), ExtractOutcome::no_text());
  EXPECT_EQ(ocr_image(photo, kLargestImageForOcr, budget), ExtractOutcome::of_text("INVOICE 12345"));
  EXPECT_EQ(budget.left(), kOcrBudgetPerRun - 1);
}

}  // namespace
}  // namespace quorvel
