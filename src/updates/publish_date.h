// The publish date of a release as the update offer shows it: read from the manifest's RFC 3339
// text and written as "2026-03-05 9:30:00.0 +00:00:00" (date, time with its fraction, offset).
// Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct PublishDate {
  int64_t year = 1970;
  int month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  uint32_t nanosecond = 0;
  int offset_seconds = 0;  // east of UTC; negative west of it
};

// "2026-03-05T09:30:00Z", "2026-03-05t09:30:00.25+02:00", …; none for any other text or an
// impossible date or time.
std::optional<PublishDate> parse_rfc3339(std::string_view text);

// Year-month-day ("+" and more digits above 9999), hour without a leading zero, minutes,
// seconds, "." and the fraction without trailing zeros (at least one digit), then the offset
// as a sign and two-digit hours, minutes and seconds.
std::string format_publish_date(const PublishDate& date);

}  // namespace quorvel
