// Throughput of classify_file over 10,000 synthetic (name, text) pairs: bills, reports, long
// documents, screenshots, photos, code and files without text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "understand/classify/classify_file.h"
#include "understand/kinds/file_name_parts.h"

namespace quorvel {
namespace {

constexpr size_t kPairs = 10'000;

// Owns its strings, so the timed loop can lend views of them. `text` is none, not empty, for a
// file without text.
struct Sample {
  std::string stem;
  std::string extension;
  std::optional<std::string> text;
};

const char* const kNames[] = {
    "Invoice_2024-03-05.pdf", "AWS invoice March.pdf",  "Q3 report.pdf",         "scan_001.pdf",
    "Screenshot 2024-05-01 at 10.22.31.png",            "IMG_2041.jpg",          "main.rs",
    "docker-compose.yml",     "Payslip June 2024.pdf",  "Quarterly invoice.pdf", "notes.txt",
    "contract_acme_final.docx", "untitled (2).pdf",     "budget.xlsx",           "logo-dark.svg",
    "Receipt-Amazon-123.pdf", "setup.dmg",              "holiday.mov",           "3f2a9c0e1b7d4a66.pdf",
};

// The empty last entry stands for a file without text; make_samples turns it into none.
const char* const kTexts[] = {
    "TAX INVOICE\nAcme Traders Pvt Ltd\nInvoice Number: 42\nInvoice Date: 05/03/2024\nBill To: North Star\n"
    "Subtotal ₹1,000.00\nCGST ₹90.00\nSGST ₹90.00\nGrand Total ₹1,180.00\nAmount due",
    "Payment receipt\nOrder ID 1234\nAmount paid $45.00 via card\nTransaction ID 998877\nPaid on Jan 1, 2024",
    "Quarterly Report\nAnalysis and findings for the third quarter. Revenue grew while costs held steady.",
    "Product specification for the mobile app. Requirements, architecture and functional specification follow.",
    "Salary slip for June 2024\nEmployee ID 77\nBasic salary 50,000.00\nHRA 20,000.00\nNet pay 65,000.00",
    "",
};

// Names and texts are drawn separately, so a pair need not match: main.rs may carry a tax invoice.
std::vector<Sample> make_samples() {
  std::vector<Sample> samples;
  samples.reserve(kPairs);
  uint32_t seed = 12345;
  // A fixed seed gives the same samples in every run, which keeps results comparable. The
  // arithmetic wraps at 32 bits, which is well defined for unsigned values. The first draw is
  // 87,628,868; modulo the 19 names that is 13, budget.xlsx.
  const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const std::string filler = " The parties agree to review the figures each month and report any change.";
  for (size_t i = 0; i < kPairs; ++i) {
    const FileNameParts parts = split_file_name(kNames[next() % std::size(kNames)]);
    std::string text = kTexts[next() % std::size(kTexts)];
    // Zero to 59 copies of the 74-character filler, so at most 4,366 characters are added. An
    // empty text gets none, or it would no longer count as missing.
    const uint32_t padding = next() % 60;  // up to about 4,500 characters
    for (uint32_t k = 0; k < padding && !text.empty(); ++k) text += filler;
    samples.push_back({parts.stem, parts.extension, text.empty() ? std::nullopt : std::optional(text)});
  }
  return samples;
}

void BM_ClassifyFile(benchmark::State& state) {
  const std::vector<Sample> samples = make_samples();
  for (auto _ : state) {
    for (const Sample& s : samples) {
      // A view, not a copy, so that copying kilobytes of text is not measured along with the
      // classifying.
      std::optional<std::string_view> text;
      if (s.text) text = *s.text;
      benchmark::DoNotOptimize(classify_file(s.stem, s.extension, text, std::nullopt, Clock::system()));
    }
  }
  // One iteration covers all 10,000 samples, so the count is multiplied up before kIsRate divides
  // it by the time: 100 ms an iteration reads as 100,000 a second.
  state.counters["classifications_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * samples.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassifyFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
