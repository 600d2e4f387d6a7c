// The organise pass over a generated home of 2,000 mixed files in Downloads (text, mail, office,
// PDFs, images without text recognition): files per minute and peak memory. Each iteration starts
// from a fresh home and database, so it measures a first pass: every file is read, planned and
// recorded; with onboarding not done, nothing moves.
// Run: build/bench/organize_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <utime.h>

#include <fstream>
#include <random>

#include "engine/run/organize_run.h"
#include "support/image_bytes.h"
#include "support/test_database.h"
#include "support/zip_writer.h"

namespace quorvel {
namespace {

constexpr int kFiles = 2000;

std::string words(std::mt19937& random, int count) {
  static const char* vocabulary[] = {"invoice", "Northwind", "total",  "amount",  "due",     "payment", "March",
                                     "2024",    "report",    "budget", "meeting", "garden",  "account", "EUR",
                                     "receipt", "contract",  "salary", "insurance", "policy", "renewal"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += vocabulary[random() % std::size(vocabulary)];
    out += (i % 10 == 9) ? "\n" : " ";
  }
  return out;
}

void make_downloads(const testing::TempHome& home) {
  std::mt19937 random(7);
  const int64_t old = ::time(nullptr) - 86400;
  for (int i = 0; i < kFiles; ++i) {
    const std::string stem = "Downloads/file-" + std::to_string(i);
    std::filesystem::path path;
    switch (i % 6) {
      case 0: path = home.write(stem + ".txt", words(random, 120)); break;
      case 1: path = home.write(stem + ".eml", "From: a@b.example\nSubject: Invoice " + std::to_string(i) + "\n\n" + words(random, 80)); break;
      case 2:
        path = home.path(stem + ".docx");
        testing::write_zip(path, {{"word/document.xml", "<w:t>" + words(random, 150) + "</w:t>"}});
        break;
      case 3: path = home.write(stem + ".pdf", "%PDF-1.4\n% " + words(random, 20) + "\n%%EOF\n"); break;
      case 4: path = home.write(stem + ".png", testing::png_bytes(800 + i % 7, 600)); break;
      default: path = home.write(stem + ".csv", "date,amount\n" + std::to_string(i) + ",12.50\n"); break;
    }
    struct utimbuf times {static_cast<time_t>(old), static_cast<time_t>(old)};
    ::utime(path.c_str(), &times);
  }
}

void BM_OrganizePass(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    testing::TestDatabase fixture;
    make_downloads(fixture.home());
    Settings settings = default_settings(fixture.home().home());
    OrganizeRunOptions options{Clock::system()};
    state.ResumeTiming();
    auto summary = run_organize_pass(fixture.db(), settings, fixture.home().home(), options);
    if (!summary || summary->scanned != kFiles) state.SkipWithError("the pass failed");
  }
  state.counters["files_per_minute"] =
      benchmark::Counter(static_cast<double>(kFiles) * 60, benchmark::Counter::kIsIterationInvariantRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_OrganizePass)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
