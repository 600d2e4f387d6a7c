// Timing a piece of the program beside a peer that does the same work (another program, a bare
// system call, a plain case) in the same run, interleaved per iteration, so that a busy machine
// slows both alike. Reports "<name>_ms" for each and `ratio` = ours / peer.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quorvel::bench {

// Seconds one call of `work` takes; none when it did not succeed.
inline std::optional<double> timed(const std::function<bool()>& work) {
  const auto start = std::chrono::steady_clock::now();
  if (!work()) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timed {
  std::string name;
  std::function<std::optional<double>()> run;  // seconds, none on failure
};

// Runs `ours` then `peer` each iteration (the iteration's time is ours); an iteration where either
// fails ends the benchmark with an error naming it.
inline void time_beside_peer(benchmark::State& state, const Timed& ours, const Timed& peer) {
  double ours_total = 0, peer_total = 0;
  for (auto _ : state) {
    const auto our_time = ours.run();
    const auto peer_time = our_time ? peer.run() : std::nullopt;
    if (!our_time || !peer_time) {
      state.SkipWithError(((our_time ? peer.name : ours.name) + " failed").c_str());
      return;
    }
    ours_total += *our_time;
    peer_total += *peer_time;
    state.SetIterationTime(*our_time);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[ours.name + "_ms"] = 1000 * ours_total / n;
  state.counters[peer.name + "_ms"] = 1000 * peer_total / n;
  state.counters["ratio"] = ours_total / peer_total;
}

}  // namespace quorvel::bench
