// The page's status while an organise pass reads slow and hostile PDFs: twelve one-page scans with no
// text of their own, half of them grey noise that the recognition tool works on for seconds, half a
// few printed lines; the pass runs on its own thread through the application's shared connection, as
// the background loop runs it, and get_status's body is asked beside it every 100 ms. Reported: the
// pass's wall time, the status's median and longest answer while the pass ran (goal: longest under
// 1 s, whatever file the pass is reading) and how many times it was asked.
// Run: build/bench/status_during_pass_bench
#include <benchmark/benchmark.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/db/database.h"
#include "commands/app_status.h"
#include "engine/run/organize_run.h"
#include "support/pdf_maker.h"
#include "support/test_database.h"
#include "understand/ocr/ocr_helper.h"

namespace quorvel {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int kScans = 12;

testing::GrayImage noise_page() {
  std::mt19937 random(11);
  testing::GrayImage page{1275, 1650, {}};
  page.pixels.resize(static_cast<size_t>(page.width) * page.height);
  for (char& pixel : page.pixels) pixel = static_cast<char>(random() & 0xFF);
  return page;
}

// Dark bars on white, in rows like printed lines.
testing::GrayImage lines_page() {
  testing::GrayImage page{1275, 1650, std::string(1275u * 1650u, static_cast<char>(0xFF))};
  for (int y = 100; y < 1500; y += 60) {
    for (int row = y; row < y + 24; ++row) {
      for (int x = 100 + (y % 7) * 10; x < 1100; ++x) {
        if ((x / 18) % 5 != 4) page.pixels[static_cast<size_t>(row) * page.width + x] = 0x10;
      }
    }
  }
  return page;
}

void make_scans(const testing::TempHome& home) {
  const std::string noise = testing::scanned_pdf({noise_page()});
  const std::string lines = testing::scanned_pdf({lines_page()});
  const auto day_ago = static_cast<time_t>(::time(nullptr) - 86400);
  const struct utimbuf settled {day_ago, day_ago};
  for (int i = 0; i < kScans; ++i) {
    const auto path = home.write("Downloads/scan-" + std::to_string(i) + ".pdf", i % 2 ? lines : noise);
    ::utime(path.c_str(), &settled);
  }
}

// The recognition tool, installed once for the whole program.
std::filesystem::path recognition_tool() {
  static const auto tool = ocr_helper_path();
  if (!tool) {
    std::fprintf(stderr, "the recognition tool could not be installed\n");
    std::exit(1);
  }
  return *tool;
}

double ms_since(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void BM_StatusDuringHostilePass(benchmark::State& bench) {
  const auto tool = recognition_tool();
  std::vector<double> answers;
  double pass_ms = 0;
  for (auto _ : bench) {
    testing::TestDatabase fixture;
    make_scans(fixture.home());
    Settings settings = default_settings(fixture.home().home());
    settings.watched = {fixture.home().path("Downloads").string()};
    AppState state(std::move(open_database(fixture.db_path())).value(), settings);
    OrganizeRunOptions options{Clock::system()};
    options.ocr_tool = tool;
    std::atomic<bool> done{false};
    const auto start = Steady::now();
    std::thread pass([&] {
      auto summary = run_organize_pass(*state.lock_db(), settings, fixture.home().home(), options);
      if (!summary || summary->scanned != kScans) bench.SkipWithError("the pass failed");
      done = true;
    });
    while (!done) {
      const auto asked = Steady::now();
      if (!app_status(state, Clock::system())) bench.SkipWithError("get_status failed");
      answers.push_back(ms_since(asked));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    pass.join();
    pass_ms += ms_since(start);
    bench.SetIterationTime(ms_since(start) / 1000);
  }
  std::sort(answers.begin(), answers.end());
  bench.counters["pass_ms"] = pass_ms / static_cast<double>(bench.iterations());
  bench.counters["status_median_ms"] = answers.empty() ? 0 : answers[answers.size() / 2];
  bench.counters["status_longest_ms"] = answers.empty() ? 0 : answers.back();
  bench.counters["status_asked"] = static_cast<double>(answers.size());
}
BENCHMARK(BM_StatusDuringHostilePass)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
