// A batch of moves carried out while other programs hold many files open: 500 and 2,000 stored
// proposals applied as one unattended batch, beside 16 processes the bench starts that hold 250
// files open each (plus whatever the machine runs). Every move asks the gate whether another
// program uses the item; the gate reads a snapshot of /proc that serves the moves of the next
// moments only. Reported: the batch's wall time, per move, the time of one walk of /proc, and what
// walking /proc before every move would add to the batch (walk time × moves).
// Run: build/bench/move_batch_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/apply/apply_proposals.h"
#include "engine/folders/in_use.h"
#include "support/engine/recording_proposal.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

constexpr int kPrograms = 16;
constexpr int kFilesEach = 250;

// Processes that each open their files and keep them open until the bench ends.
class BusyPrograms {
 public:
  BusyPrograms() {
    for (int i = 0; i < kFilesEach; ++i) home_.write("held/file-" + std::to_string(i) + ".txt", "held");
    for (int program = 0; program < kPrograms; ++program) start(program);
  }
  ~BusyPrograms() {
    for (const Program& program : programs_) {
      ::close(program.go);
      ::waitpid(program.pid, nullptr, 0);
    }
  }

 private:
  struct Program {
    pid_t pid;
    int go;
  };
  void start(int program) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The earlier programs' go pipes stay open only in the bench, so each ends when told.
      for (const Program& earlier : programs_) ::close(earlier.go);
      for (int i = 0; i < kFilesEach; ++i) {
        (void)::open(home_.path("held/file-" + std::to_string(i) + ".txt").c_str(), program % 2 ? O_RDONLY : O_RDWR);
      }
      char byte = 'y';
      (void)::write(ready[1], &byte, 1);
      (void)::read(go[0], &byte, 1);  // returns when the bench closes its end
      ::_exit(0);
    }
    char byte = 0;
    (void)::read(ready[0], &byte, 1);
    for (int fd : {ready[0], ready[1], go[0]}) ::close(fd);
    programs_.push_back({pid, go[1]});
  }
  testing::TempHome home_;
  std::vector<Program> programs_;
};

std::vector<std::string> stored_proposals(testing::TestDatabase& fixture, int count) {
  std::vector<std::string> ids;
  const auto old = static_cast<time_t>(::time(nullptr) - 86400);
  for (int i = 0; i < count; ++i) {
    const auto src = fixture.home().write("Downloads/take-" + std::to_string(i) + ".wav", "RIFF");
    struct utimbuf times {old, old};
    ::utime(src.c_str(), &times);
    ids.push_back(testing::store_recording_proposal(fixture.db(), src, fixture.home().path("Music")));
  }
  return ids;
}

// The median of a few walks of /proc, in milliseconds.
double walk_ms() {
  std::vector<double> walks;
  for (int i = 0; i < 9; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(UseSnapshot::now());
    walks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::ranges::sort(walks);
  return walks[walks.size() / 2];
}

void BM_MoveBatchBesideOpenFiles(benchmark::State& state) {
  static const BusyPrograms programs;
  const int moves = static_cast<int>(state.range(0));
  double wall = 0;
  uint64_t moved = 0;
  for (auto _ : state) {
    testing::TestDatabase fixture;
    const auto ids = stored_proposals(fixture, moves);
    const Settings settings = default_settings(fixture.home().home());
    const auto start = std::chrono::steady_clock::now();
    auto outcome = apply_proposals(fixture.db(), settings, fixture.home().home(), ids,
                                   {SessionKind::automatic, "Bench", Approval::unattended}, Clock::system());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!outcome) state.SkipWithError("the batch failed");
    if (outcome) moved = outcome->done;
    wall += seconds;
    state.SetIterationTime(seconds);
  }
  const double batch = wall / static_cast<double>(state.iterations());
  const double walk = walk_ms();
  state.counters["batch_s"] = batch;
  state.counters["ms_per_move"] = batch * 1000 / moves;
  state.counters["moved"] = static_cast<double>(moved);
  state.counters["walk_ms"] = walk;
  state.counters["walk_each_move_would_add_s"] = walk * moves / 1000;
}

BENCHMARK(BM_MoveBatchBesideOpenFiles)->ArgName("moves")->Arg(500)->Arg(2000)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
