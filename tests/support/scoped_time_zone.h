// ScopedTimeZone: sets TZ (and tzset) for a test's life and puts the old value back, for rules
// that read local dates and times.
#pragma once

#include <optional>
#include <string>

namespace quorvel::testing {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace quorvel::testing
