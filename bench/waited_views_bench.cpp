// What a user waits for when opening a view, on a home whose Downloads held 500 everyday documents
// that a real organise run filed (about 300 of them carry a date): the bills view (`life_admin`,
// then `dated_documents`, as the page asks), the Tax pack (`life_admin`, then `tax_preview`), Find
// as it opens ("Recently seen") and the demo's start (`reset_demo`: its first open in the process
// and the opens after it). Each is timed beside its peer where there is one: the bare query of the
// deadlines table in date order for the bills, the bare query of the newest 80 indexed files for
// Find. Goal: each view under 200 ms.
// Run: build/bench/waited_views_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/db/database.h"
#include "demo/sandbox/demo_sandbox.h"
#include "lifeadmin/dated_documents_command.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/refresh/life_admin.h"
#include "lifeadmin/tax/tax_documents.h"
#include "platform/cloud_placeholders.h"
#include "search/search/search_files.h"
#include "support/engine/organised_home.h"

namespace quorvel {
namespace {

constexpr size_t kFiles = 500;

struct Home {
  testing::OrganisedHome files{kFiles};
  std::unique_ptr<AppState> state;
  Home() {
    auto db = open_database(files.fixture().db_path());
    if (db) state = std::make_unique<AppState>(std::move(*db), files.settings());
  }
};

// Built once, by the first benchmark that needs it.
Home& home() {
  static Home built;
  return built;
}

template <typename F>
double elapsed_ms(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

bool ready(benchmark::State& bench) {
  if (!home().files.organised()) {
    bench.SkipWithError(home().files.organised().error().message.c_str());
    return false;
  }
  if (!home().state) bench.SkipWithError("the database did not open");
  return home().state != nullptr;
}

// The peer of the bills: every deadline row in date order, stepped to its end.
double bare_deadlines_ms(AppState& state) {
  auto db = state.lock_db();
  return elapsed_ms([&] {
    (void)db->for_each_row(
        "SELECT id, path, kind, date, what, amount, dismissed, party, reference, details, file_name, paid_by "
        "FROM deadlines ORDER BY date",
        [](const Statement& row) { benchmark::DoNotOptimize(row.integer(0)); });
  });
}

// The peer of Find as it opens: the newest 80 indexed files.
double bare_recent_files_ms(AppState& state) {
  auto db = state.lock_db();
  return elapsed_ms([&] {
    (void)db->for_each_row(
        "SELECT path, name, category, kind, vendor, project, size, modified FROM files ORDER BY modified DESC "
        "LIMIT 80",
        [](const Statement& row) { benchmark::DoNotOptimize(row.integer(6)); });
  });
}

// The first open of the process reads every text (first_open_ms); the opens after it, the
// iterations, find the texts read. Each is followed by its peer, so that both see the same load on
// a shared machine.
void BM_BillsViewOpens(benchmark::State& bench) {
  if (!ready(bench)) return;
  AppState& state = *home().state;
  const SystemCloudPlaceholders placeholders;
  RefreshOnChange refreshes;  // the command's own, kept between its calls
  size_t dated = 0;
  const auto open_view = [&] {
    auto summary = life_admin(state, Clock::system(), placeholders, refreshes);
    auto documents = dated_documents(state, Clock::system());
    if (!summary || !documents) bench.SkipWithError("the bills view failed");
    if (documents) dated = documents->size();
  };
  const double first = elapsed_ms(open_view);
  std::vector<double> peer{bare_deadlines_ms(state)};
  for (auto _ : bench) {
    open_view();
    bench.PauseTiming();
    peer.push_back(bare_deadlines_ms(state));
    bench.ResumeTiming();
  }
  bench.counters["first_open_ms"] = first;
  bench.counters["dated"] = static_cast<double>(dated);
  bench.counters["files_moved"] = static_cast<double>(home().files.moved());
  bench.counters["bare_query_ms"] = median(peer);
}
BENCHMARK(BM_BillsViewOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FindOpens(benchmark::State& bench) {
  if (!ready(bench)) return;
  AppState& state = *home().state;
  std::vector<double> peer;
  for (auto _ : bench) {
    auto found = search_files(state, "", Clock::system(), home().files.fixture().home().home());
    if (!found) bench.SkipWithError(found.error().message.c_str());
    benchmark::DoNotOptimize(found);
    bench.PauseTiming();
    peer.push_back(bare_recent_files_ms(state));
    bench.ResumeTiming();
  }
  bench.counters["bare_query_ms"] = median(peer);
}
BENCHMARK(BM_FindOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

// The Tax pack as it opens (`life_admin` for the periods, then `tax_preview` of the last calendar
// year, as the page asks): the first open classifies every indexed file (first_open_ms); the opens
// after it, the iterations, find the classification kept.
void BM_TaxPackOpens(benchmark::State& bench) {
  if (!ready(bench)) return;
  AppState& state = *home().state;
  const SystemCloudPlaceholders placeholders;
  RefreshOnChange refreshes;
  FinancialFilesMemo classified;  // the commands' own, kept between their calls
  size_t listed = 0;
  const auto open_view = [&] {
    auto summary = life_admin(state, Clock::system(), placeholders, refreshes);
    if (!summary || summary->years.size() < 2) return bench.SkipWithError("the dates summary failed");
    const TaxYearOption& year = summary->years[summary->years.size() - 2];
    auto documents = tax_preview(state, format_iso_date(year.from), format_iso_date(year.to), Clock::system(),
                                 classified);
    if (!documents) return bench.SkipWithError(documents.error().message.c_str());
    listed = documents->size();
  };
  const double first = elapsed_ms(open_view);
  for (auto _ : bench) open_view();
  bench.counters["first_open_ms"] = first;
  bench.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_TaxPackOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first reset of the process is timed alone (first_open_ms); the iterations are the opens
// after it. The demo has no peer: nothing else makes its sandbox.
void BM_DemoStarts(benchmark::State& bench) {
  if (!ready(bench)) return;
  const auto& data = home().files.fixture().home().data_dir();
  const DemoSandboxPaths paths{data / "demo-sandbox", data / "demo.db"};
  const Settings settings = home().state->current_settings();
  const double first = elapsed_ms([&] {
    if (auto state = reset_demo(paths, settings, Clock::system()); !state) bench.SkipWithError(state.error().message.c_str());
  });
  for (auto _ : bench) {
    auto state = reset_demo(paths, settings, Clock::system());
    if (!state) bench.SkipWithError(state.error().message.c_str());
  }
  bench.counters["first_open_ms"] = first;
}
BENCHMARK(BM_DemoStarts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
