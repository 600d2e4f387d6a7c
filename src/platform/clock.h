// Clock: wall time, local calendar time and monotonic uptime, behind one interface so that
// rules that compare with "now" can be tested by moving a fake clock instead of back-dating files.
// SystemClock is the real one; FakeClock is for tests. All implementations are thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

namespace quorvel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Unix seconds (UTC).
  virtual int64_t now_unix() const = 0;
  // Whole seconds since an arbitrary fixed point; never goes back.
  virtual int64_t uptime_seconds() const = 0;
  // The same clock in milliseconds (CLOCK_MONOTONIC: it stands still while the computer sleeps).
  virtual int64_t uptime_ms() const = 0;

  // The process-wide real clock.
  static const Clock& system();
};

class SystemClock final : public Clock {
 public:
  int64_t now_unix() const override;
  int64_t uptime_seconds() const override;
  int64_t uptime_ms() const override;
};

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

// Local calendar time of a Unix time, in the process's time zone (TZ-aware).
std::tm local_time(int64_t unix_seconds);
// Unix time of a local calendar time (mktime semantics: fields out of range are normalised).
int64_t unix_from_local(std::tm local);
// Formats a Unix time in local time with an strftime pattern.
std::string format_local_time(int64_t unix_seconds, const char* pattern);
// The first instant of the local date that holds `unix_seconds`: its midnight, the earlier one
// when midnight repeats, the first instant after the jump when midnight is skipped.
int64_t start_of_local_day(int64_t unix_seconds);

}  // namespace quorvel
