// get_status's body over three watched folders of 1,000 files each and 50,000 recorded moves: the
// latency of one call, reported as p50 and p95 (goal: p95 under 25 ms, since the page asks for the
// status on every update and every focus).
// Run: build/bench/app_status_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/db/database.h"
#include "commands/app_status.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr int kFolders = 3;
constexpr int kFilesPerFolder = 1000;
// seed_actions splits these into 1,000 sessions of 50. Every twentieth action is a trash, which
// gives 2,500 trashes and 47,500 moves.
constexpr int kActions = 50'000;

std::vector<std::string> make_watched(const testing::TempHome& home) {
  std::vector<std::string> watched;
  for (int f = 0; f < kFolders; ++f) {
    const std::string folder = "Watched" + std::to_string(f);
    for (int i = 0; i < kFilesPerFolder; ++i) home.write(folder + "/file-" + std::to_string(i) + ".pdf", "x");
    watched.push_back(home.path(folder).string());
  }
  return watched;
}

// One transaction holds all the rows. Without it SQLite would commit each insert on its own, and
// seeding would take far longer.
void seed_actions(const Database& db, int64_t now) {
  (void)db.exec("BEGIN");
  // Rows are one minute apart, oldest first: row 0 lies 50,000 minutes (about 35 days) before
  // `now`, the last row 60 seconds before it.
  for (int i = 0; i < kActions; ++i) {
    (void)db.execute(
        "INSERT INTO actions (session_id, kind, src, dst, category, size, created_dirs, at, reverted_at) "
        "VALUES (?1, ?2, ?3, ?4, 'Invoice', 100, '[]', ?5, NULL)",
        "s" + std::to_string(i / 50), i % 20 == 0 ? "trash" : "move", "/src/f" + std::to_string(i) + ".pdf",
        "/dst/f" + std::to_string(i) + ".pdf", now - (kActions - i) * 60);
  }
  (void)db.exec("COMMIT");
}

// Takes a copy, so sorting leaves the caller's order alone. The rank is rounded down: 200 values
// at 0.95 give 189.05, so index 189. Needs at least one value, since size() - 1 wraps on an empty
// list.
double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_GetStatus(benchmark::State& state) {
  testing::TestDatabase fixture;
  const testing::FakeClock clock(Clock::system().now_unix());
  Settings settings = default_settings(fixture.home().home());
  settings.watched = make_watched(fixture.home());
  seed_actions(fixture.db(), clock.now_unix());
  // Opened once the rows are committed and settings.watched is filled. Declared after the fixture,
  // so it is destroyed before the fixture whose database file it uses.
  AppState app(std::move(open_database(fixture.db_path())).value(), settings);

  std::vector<double> millis;
  for (auto _ : state) {
    // Each call is timed by hand because the library's own figure is an average over the
    // iterations, which cannot give percentiles.
    const auto start = std::chrono::steady_clock::now();
    auto status = app_status(app, clock);
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!status) state.SkipWithError(status.error().message.c_str());
    benchmark::DoNotOptimize(status);
  }
  state.counters["p50_ms"] = percentile(millis, 0.50);
  state.counters["p95_ms"] = percentile(millis, 0.95);
}
// The fixed count gives 200 samples, ten of them above the p95 one, and spares the library trial
// runs that would repeat the seeding.
BENCHMARK(BM_GetStatus)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
