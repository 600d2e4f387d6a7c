// The folder watcher and the background loop's sweep: 10,000 files created in a watched folder
// are recorded through inotify (the recording rate is reported), then the 10,000 pending paths are
// swept. Goal: a sweep under 50 ms (the loop ticks every 3 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/watch_backend.h"
#include "service/background_loop.h"
#include "service/folder_watcher.h"
#include "support/fake_clock.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10'000;

struct WatchedFolder {
  fs::path root;
  WatchedFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
  }
  ~WatchedFolder() { fs::remove_all(root); }
};

size_t pending_count(quorvel::PendingChanges& pending) {
  std::lock_guard<std::mutex> lock(pending.mutex);
  return pending.paths.size();
}

void BM_RecordCreatedFiles(benchmark::State& state) {
  quorvel::testing::FakeClock clock;
  quorvel::InotifyWatchBackend backend;
  for (auto _ : state) {
    WatchedFolder folder;
    quorvel::PendingChanges pending;
    auto watch = backend.watch({folder.root.string()}, [&](const quorvel::WatchEvent& event) {
      quorvel::record_watch_event(pending, event, clock);
    });
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFiles; ++i) std::ofstream(folder.root / ("file" + std::to_string(i) + ".txt")) << "x";
    // inotify drops events when its queue overflows; the loop's full pass would catch up then.
    const auto deadline = started + std::chrono::seconds(10);
    while (pending_count(pending) < kFiles && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pending_count(pending) < kFiles) state.SkipWithError("events were lost (inotify queue overflow)");
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  state.counters["files_per_second"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SweepSettledPaths(benchmark::State& state) {
  WatchedFolder folder;
  quorvel::testing::FakeClock clock(4'000'000'000, 100'000);  // every file's time lies in the past
  quorvel::PendingChanges filled;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path file = folder.root / ("file" + std::to_string(i) + ".txt");
    std::ofstream(file) << "x";
    filled.paths[file.string()] = clock.uptime_ms() - 10'000;
  }
  const std::vector<std::string> watched = {folder.root.string()};
  for (auto _ : state) {
    state.PauseTiming();
    quorvel::PendingChanges pending;
    pending.paths = filled.paths;
    state.ResumeTiming();
    auto ready = quorvel::sweep_settled_paths(pending, watched, 20, clock);
    if (ready.size() != kFiles) state.SkipWithError("not every path was settled");
    benchmark::DoNotOptimize(ready);
  }
}

BENCHMARK(BM_RecordCreatedFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SweepSettledPaths)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
