// The background loop: decides when a path the folder watcher recorded has settled and hands the
// settled paths of one tick to the organise batch as one list, runs a full pass every 1,200 s of
// uptime, and the notice and dated-documents passes every 1,800 s. Nothing is organised before
// onboarding or while paused. A full pass forgets the paths recorded before it, except the files
// in the watched folders not yet settled when it began: those stay recorded and are swept once
// settled. Its own thread only sleeps and ticks; tests call tick() under a FakeClock. Holds the
// pending-changes lock only while sweeping or pruning, never with another lock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/clock.h"

namespace quorvel {

// What the loop runs; each job takes its own settings copy and locks. The batch gets none for a
// full pass over the watched folders, else the settled paths.
struct LoopJobs {
  std::function<void(std::optional<std::vector<std::string>> paths)> organize_batch = [](auto) {};
  std::function<void()> notice_pass = [] {};
  std::function<void()> dates_pass = [] {};
};

// Takes the settled paths out of `pending`, dropping those that left the watched folders, vanished
// or waited over an hour; keeps those whose last event is under 4 s old or whose modification time
// is younger than `stability_secs`.
std::vector<std::string> sweep_settled_paths(PendingChanges& pending, const std::vector<std::string>& watched,
                                             uint64_t stability_secs, const Clock& clock);

class BackgroundLoop {
 public:
  // Every timer starts expired, so the first tick after onboarding runs every pass.
  BackgroundLoop(AppState& state, const Clock& clock, LoopJobs jobs);
  void tick();

 private:
  bool due(int64_t& timer, int64_t period_seconds) const;

  AppState& state_;
  const Clock& clock_;
  LoopJobs jobs_;
  int64_t full_pass_ms_;
  int64_t notice_ms_;
  int64_t dates_ms_;
};

// The loop thread's body: waits 8 s, then ticks every 3 s for the life of the process.
[[noreturn]] void run_background_loop(AppState& state, const Clock& clock, LoopJobs jobs);

}  // namespace quorvel
