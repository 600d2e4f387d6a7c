// A quick child's end is seen at once, not at the next 40 ms poll: run_program of /bin/true beside a
// bare posix_spawn and waitpid of the same program (goal: run_program under 35 ms, and a ratio far
// below what one missed poll would add).
// Run: build/bench/bounded_child_bench
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

#include "beside_peer.h"
#include "platform/bounded_child.h"

extern char** environ;

namespace {

using quorvel::bench::timed;

bool bare_run(const char* program) {
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_QuickChildBesideBareSpawn(benchmark::State& state) {
  quorvel::bench::time_beside_peer(
      state,
      {"run_program",
       [] { return timed([] { return quorvel::run_program("/bin/true", {}, std::chrono::seconds(60), 64).exited_with(0); }); }},
      {"bare", [] { return timed([] { return bare_run("/bin/true"); }); }});
}
BENCHMARK(BM_QuickChildBesideBareSpawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
