// folder_suggestions over a home of 8,000 known folders: one keystroke against the warm index
// (goal: p95 under 10 ms, since it runs while the user types), and the cold walk that fills the
// index on a cache miss.
// Run: build/bench/folder_suggestions_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/known_folders/folder_suggestions.h"
#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

// 20 clients × 20 years × 20 months = 8,000 folders, with "Invoices" among the months' names.
const testing::TempHome& home_of_folders() {
  static const testing::TempHome home;
  static const bool made = [] {
    for (int c = 0; c < 20; ++c) {
      for (int y = 0; y < 19; ++y) {
        for (int m = 0; m < 20; ++m) {
          const std::string leaf = m == 7 ? "Invoices " + std::to_string(m) : "Month " + std::to_string(m);
          std::filesystem::create_directories(home.path("Documents/Client " + std::to_string(c) + "/" +
                                                        std::to_string(2000 + y) + "/" + leaf));
        }
      }
    }
    return true;
  }();
  (void)made;
  return home;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_KeystrokeOnWarmIndex(benchmark::State& state) {
  const auto& home = home_of_folders();
  const testing::FakeClock clock;
  KnownFolderCache cache;
  (void)folder_suggestions(home.home(), home.path("Archive"), "warm up", cache, clock);
  std::vector<double> millis;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto found = folder_suggestions(home.home(), home.path("Archive"), "invo", cache, clock);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(found);
  }
  state.counters["p50_ms"] = percentile(millis, 0.50);
  state.counters["p95_ms"] = percentile(millis, 0.95);
}
BENCHMARK(BM_KeystrokeOnWarmIndex)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_ColdWalk(benchmark::State& state) {
  const auto& home = home_of_folders();
  const testing::FakeClock clock;
  for (auto _ : state) {
    KnownFolderCache cache;
    benchmark::DoNotOptimize(folder_suggestions(home.home(), home.path("Archive"), "invo", cache, clock));
  }
}
BENCHMARK(BM_ColdWalk)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
