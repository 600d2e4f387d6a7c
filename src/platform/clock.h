// Clock: wall time, local calendar time and monotonic uptime, behind one interface so that
// rules that compare with "now" can be tested by moving a fake clock instead of back-dating files.
// SystemClock is the real one; tests use FakeClock (tests/support). All implementations are
// thread-safe.
#pragma once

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
