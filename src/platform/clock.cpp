#include "platform/clock.h"

#include <chrono>

namespace quorvel {

int64_t SystemClock::now_unix() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t SystemClock::uptime_seconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t SystemClock::uptime_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const Clock& Clock::system() {
  static const SystemClock clock;
  return clock;
}

std::tm local_time(int64_t unix_seconds) {
  std::tm out{};
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  localtime_r(&t, &out);
  return out;
}

int64_t unix_from_local(std::tm local) {
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

std::string format_local_time(int64_t unix_seconds, const char* pattern) {
  const std::tm tm = local_time(unix_seconds);
  char buffer[128];
  const size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
  return std::string(buffer, n);
}

namespace {

int local_date_number(int64_t unix_seconds) {
  const std::tm tm = local_time(unix_seconds);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

}  // namespace

// Searches the instant where the local date changes instead of asking mktime for midnight, which
// has no single answer on days whose midnight is skipped or repeated.
int64_t start_of_local_day(int64_t unix_seconds) {
  const int today = local_date_number(unix_seconds);
  int64_t before = unix_seconds - 2 * 86'400;  // surely an earlier date, whatever the offsets do
  int64_t first = unix_seconds;                // surely today
  while (first - before > 1) {
    const int64_t middle = before + (first - before) / 2;
    if (local_date_number(middle) < today) {
      before = middle;
    } else {
      first = middle;
    }
  }
  return first;
}

}  // namespace quorvel
