// PDF text and text recognition, timed against Debian's own tools on the same inputs:
//  - PDF text read the organise run's way (pdf_text_in_process inside one FileTextServerScope, so one PDF
//    text server, started and ended within the timing, reads the whole corpus as each inspection
//    worker's server does) against one `pdftotext` run per file, over a generated corpus of 200 text
//    PDFs, interleaved per iteration; counter `ratio` = ours / pdftotext (goal <= 1.1);
//  - quorvel-ocr on one 300 dpi page scan against the `tesseract` command on the same page, both
//    with one engine thread (image form; the --pdf form on the scan as a one-page PDF is timed
//    too); `ratio` = tool / tesseract (goal <= 1.1).
// Run: build/bench/pdf_text_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/bounded_child.h"
#include "support/pdf_maker.h"
#include "support/text_image.h"
#include "understand/extract/file_text_server_scope.h"
#include "understand/extract/pdf_text.h"
#include "understand/ocr/ocr_helper.h"

namespace {

namespace fs = std::filesystem;
using quorvel::ChildResult;
using quorvel::run_program;
using Clock = std::chrono::steady_clock;

constexpr int kCorpusSize = 200;

// A private scratch folder, also the runtime folder the tool is installed into.
const fs::path& scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    return fs::path(pattern);
  }();
  return folder;
}

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string invoice_page(int document, int page) {
  std::string text = fmt::format("Invoice {}-{:03}   Page {}\nACME Supplies Ltd, 12 Market Street, Springfield\n",
                                 2024, document, page + 1);
  for (int line = 0; line < 40; ++line) {
    text += fmt::format("{:3}  Item {:05} office paper, toner and delivery   qty {:2}   {:8.2f} EUR\n", line + 1,
                        document * 100 + line, line % 7 + 1, 3.5 * (line + document % 13));
  }
  return text + fmt::format("Total due: {:.2f} EUR, payable within 30 days.", 1234.5 + document);
}

const std::vector<fs::path>& corpus() {
  static const std::vector<fs::path> files = [] {
    std::vector<fs::path> made;
    fs::create_directories(scratch() / "corpus");
    for (int d = 0; d < kCorpusSize; ++d) {
      std::vector<std::string> pages;
      for (int p = 0; p < 1 + d % 4; ++p) pages.push_back(invoice_page(d, p));
      made.push_back(scratch() / "corpus" / fmt::format("invoice-{:03}.pdf", d));
      write_file(made.back(), quorvel::testing::text_pdf(pages));
    }
    return made;
  }();
  return files;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_PdfTextAgainstPdftotext(benchmark::State& state) {
  const auto& files = corpus();
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    {
      const quorvel::FileTextServerScope scope;
      for (const auto& file : files) {
        auto text = quorvel::pdf_text_in_process(quorvel::PdfSource::file(file));
        if (!text || text->size() < 1000) state.SkipWithError("in-process reading gave no text");
        benchmark::DoNotOptimize(text);
      }
    }
    const double our_time = seconds_since(start);
    start = Clock::now();
    for (const auto& file : files) {
      auto run = run_program("/usr/bin/pdftotext", {file.string(), "-"}, std::chrono::seconds(10), 1 << 22);
      if (!run.exited_with(0) || run.output.size() < 1000) state.SkipWithError("pdftotext gave no text");
      benchmark::DoNotOptimize(run);
    }
    theirs += seconds_since(start);
    ours += our_time;
    state.SetIterationTime(our_time);
  }
  state.counters["files"] = kCorpusSize;
  state.counters["ours_ms_per_file"] = 1000 * ours / state.iterations() / kCorpusSize;
  state.counters["pdftotext_ms_per_file"] = 1000 * theirs / state.iterations() / kCorpusSize;
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_PdfTextAgainstPdftotext)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct ScanPage {
  fs::path png;
  fs::path pdf;
};

// A US-letter page scanned at 300 dpi: 2550 x 3300 grey pixels of 11-point text.
const ScanPage& scan_page() {
  static const ScanPage page = [] {
    std::string text;
    for (int line = 0; line < 45; ++line) {
      text += fmt::format("{:2}. Delivery note 48{:03} for order {} received on 2024-03-{:02} in good order\n",
                          line + 1, line, 7000 + line * 13, line % 28 + 1);
    }
    const quorvel::testing::TextPicture picture{text, 2550, 3300, 46};
    ScanPage made{scratch() / "scan.png", scratch() / "scan.pdf"};
    const auto pixels = quorvel::testing::text_gray_image(picture);
    if (pixels.pixels.empty() || !quorvel::testing::write_text_picture(picture, made.png)) std::abort();
    write_file(made.pdf, quorvel::testing::scanned_pdf({pixels}));
    return made;
  }();
  return page;
}

// Seconds one run of `program` takes; none when it gave no text in time.
std::optional<double> timed_run(const fs::path& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {}) {
  const auto start = Clock::now();
  const ChildResult run = run_program(program, args, std::chrono::seconds(300), 1 << 22, env);
  if (!run.exited_with(0) || run.output.size() < 500) return std::nullopt;
  return seconds_since(start);
}

// The tool and the tesseract command, both with one engine thread (the tool's fixed setting).
void BM_OcrPageAgainstTesseract(benchmark::State& state) {
  const auto& page = scan_page();
  const auto tool = quorvel::ocr_helper_path();
  if (!tool) {
    state.SkipWithError("the recognition tool could not be installed");
    return;
  }
  const std::vector<std::string> one_thread{"OMP_THREAD_LIMIT=1"};
  double image = 0, pdf = 0, cli = 0;
  for (auto _ : state) {
    const auto ours = timed_run(*tool, {page.png.string()}, one_thread);
    const auto ours_pdf = timed_run(*tool, {"--pdf", page.pdf.string()}, one_thread);
    const auto theirs = timed_run("/usr/bin/tesseract", {page.png.string(), "-"}, one_thread);
    if (!ours || !ours_pdf || !theirs) {
      state.SkipWithError("a run gave no text");
      return;
    }
    image += *ours;
    pdf += *ours_pdf;
    cli += *theirs;
    state.SetIterationTime(*ours);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tool_s_per_page"] = image / n;
  state.counters["tool_pdf_s_per_page"] = pdf / n;
  state.counters["tesseract_s_per_page"] = cli / n;
  state.counters["ratio"] = image / cli;
}
BENCHMARK(BM_OcrPageAgainstTesseract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  scratch();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(scratch());
  return 0;
}
