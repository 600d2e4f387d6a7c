// The start of the local day on ordinary days and on days whose midnight is skipped or repeated.
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace quorvel {
namespace {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(StartOfLocalDay, IsTheFirstInstantOfTheLocalDate) {
  ScopedTimeZone zone("America/Havana");
  const struct {
    const char* day;
    int64_t at;     // an instant late in that local day
    int64_t start;  // its first instant
  } cases[] = {
      // Ordinary summer day: 00:00 CDT.
      {"2024-06-15", 1718424000 + 20 * 3600, 1718424000},
      // Midnight skipped (00:00 CST jumps to 01:00 CDT): the day starts at 01:00 CDT.
      {"2024-03-10", 1710046800 + 12 * 3600, 1710046800},
      // Midnight repeated (01:00 CDT falls back to 00:00 CST): the earlier midnight.
      {"2024-11-03", 1730606400 + 20 * 3600, 1730606400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(start_of_local_day(c.at), c.start) << c.day;
    EXPECT_EQ(start_of_local_day(c.start), c.start) << c.day;
    EXPECT_EQ(format_local_time(c.start, "%F"), c.day);
    EXPECT_NE(format_local_time(c.start - 1, "%F"), c.day);
  }
}

}  // namespace
}  // namespace quorvel
