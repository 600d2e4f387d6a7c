// The demo's three operations on a temporary data folder: reset (33 sample files written, a fresh
// database, every file planned, text recognition included), apply (every proposal carried out)
// and undo (every move put back, planned again). The demo page waits for a reset on every visit:
// the goal is a reset under 3 seconds.
// Run: build/bench/demo_sandbox_bench
#include <benchmark/benchmark.h>

#include "demo/sandbox/demo_sandbox.h"
#include "platform/trash.h"
#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

struct DemoBench {
  testing::TempHome home;
  DemoSandboxPaths paths{home.data_dir() / "demo-sandbox", home.data_dir() / "demo.db"};
  Settings settings = default_settings(home.home());
  testing::FakeClock clock{Clock::system().now_unix()};
  DemoBench() { std::filesystem::create_directories(home.data_dir()); }
};

void check(const Result<DemoState>& state, benchmark::State& bench) {
  if (!state) bench.SkipWithError(state.error().message.c_str());
}

void BM_DemoReset(benchmark::State& state) {
  DemoBench demo;
  check(reset_demo(demo.paths, demo.settings, demo.clock), state);  // installs the text-recognition tool once
  for (auto _ : state) check(reset_demo(demo.paths, demo.settings, demo.clock), state);
}
BENCHMARK(BM_DemoReset)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DemoApply(benchmark::State& state) {
  DemoBench demo;
  for (auto _ : state) {
    state.PauseTiming();
    check(reset_demo(demo.paths, demo.settings, demo.clock), state);
    state.ResumeTiming();
    check(apply_demo(demo.paths, demo.settings, demo.clock), state);
  }
}
BENCHMARK(BM_DemoApply)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DemoUndo(benchmark::State& state) {
  DemoBench demo;
  for (auto _ : state) {
    state.PauseTiming();
    check(reset_demo(demo.paths, demo.settings, demo.clock), state);
    check(apply_demo(demo.paths, demo.settings, demo.clock), state);
    state.ResumeTiming();
    check(undo_demo(demo.paths, demo.settings, UndoSeams{Trash::system(), demo.clock, PlaceRoots{demo.paths.root}}), state);
  }
}
BENCHMARK(BM_DemoUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
