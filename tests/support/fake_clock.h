// FakeClock: a clock that stands still until the test moves it, so rules that compare with "now"
// are tested by moving time instead of back-dating files. Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace quorvel::testing {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t now = 1'700'000'000, int64_t uptime = 1'000) : now_(now), uptime_ms_(uptime * 1000) {}
  int64_t now_unix() const override { return now_; }
  int64_t uptime_seconds() const override { return uptime_ms_ / 1000; }
  int64_t uptime_ms() const override { return uptime_ms_; }
  void set(int64_t now) { now_ = now; }
  void advance(int64_t seconds) { advance_ms(seconds * 1000); }
  // Moves uptime by milliseconds and wall time by the whole seconds crossed.
  void advance_ms(int64_t ms) {
    now_ += (uptime_ms_ + ms) / 1000 - uptime_ms_ / 1000;
    uptime_ms_ += ms;
  }

 private:
  std::atomic<int64_t> now_;
  std::atomic<int64_t> uptime_ms_;
};

}  // namespace quorvel::testing
