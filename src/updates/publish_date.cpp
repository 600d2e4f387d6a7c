/*
 * Turns an RFC 3339 text into a PublishDate and writes one back in the form the offer shows.
 * Parsing carries one position through the text: each helper checks what stands there and moves
 * past what it accepts, and the first refusal ends the parse with no date. Calendar and clock
 * ranges are checked only after the whole text has been consumed. The offset is kept beside the
 * local time and nothing is converted to UTC.
 */
#include "updates/publish_date.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>

namespace quorvel {
namespace {

// Reads exactly `width` digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, size_t& at, size_t width) {
  // Checked before the loop, so the reads below stay inside the text.
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < width; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += width;
  return value;
}

bool expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// A day that is on the calendar (month lengths and leap years); the parts have at most four digits.
bool is_calendar_day(int year, int month, int day) {
  // The casts suffice because `digits` yields no negative numbers; ok() then refuses month 0 or
  // 13, and 29 February in 2025 but not in 2024.
  const std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  return date.ok();
}

// The fraction after the ".", as nanoseconds (digits past the ninth are dropped).
std::optional<uint32_t> fraction(std::string_view text, size_t& at) {
  const size_t start = at;
  uint32_t nanos = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Later digits are skipped but still passed over, so the offset is read from the right place.
    // Nine digits give at most 999999999, which fits 32 bits.
    if (at - start < 9) nanos = nanos * 10 + uint32_t(text[at] - '0');
  }
  if (at == start) return std::nullopt;
  // Scales a short fraction up to nine digits: "25" is 25 with width 2, and seven multiplications
  // make it 250000000.
  for (size_t width = at - start; width < 9; ++width) nanos *= 10;
  return nanos;
}

// Seconds east of UTC, from "Z" or a signed hh:mm: "-08:00" gives -(8 * 3600) = -28800.
std::optional<int> offset(std::string_view text, size_t& at) {
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
    return 0;
  }
  if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
  const int sign = text[at++] == '-' ? -1 : 1;
  const auto hours = digits(text, at, 2);
  if (!hours || !expect(text, at, ':')) return std::nullopt;
  const auto minutes = digits(text, at, 2);
  if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  return sign * (*hours * 3600 + *minutes * 60);
}

}  // namespace

std::optional<PublishDate> parse_rfc3339(std::string_view text) {
  size_t at = 0;
  PublishDate date;
  const auto year = digits(text, at, 4);
  if (!year || !expect(text, at, '-')) return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || !expect(text, at, '-')) return std::nullopt;
  const auto day = digits(text, at, 2);
  if (!day || at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' ')) return std::nullopt;
  ++at;
  const auto hour = digits(text, at, 2);
  if (!hour || !expect(text, at, ':')) return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute || !expect(text, at, ':')) return std::nullopt;
  const auto second = digits(text, at, 2);
  if (!second) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    ++at;
    const auto nanos = fraction(text, at);
    if (!nanos) return std::nullopt;
    date.nanosecond = *nanos;
  }
  const auto east = offset(text, at);
  // Text left after the offset makes the whole input no date.
  if (!east || at != text.size()) return std::nullopt;
  if (!is_calendar_day(*year, *month, *day)) return std::nullopt;
  // A leap second written as 60 is refused here too.
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  date.year = *year;
  date.month = *month;
  date.day = *day;
  date.hour = *hour;
  date.minute = *minute;
  date.second = *second;
  date.offset_seconds = *east;
  return date;
}

std::string format_publish_date(const PublishDate& date) {
  // The minus is written apart from the digits so that the padding counts digits alone: -5 becomes
  // "-0005".
  std::string year = date.year > 9999 ? fmt::format("+{}", date.year)
                     : date.year < 0  ? fmt::format("-{:04}", -date.year)
                                      : fmt::format("{:04}", date.year);
  // Nine digits keep the leading zeros, then trailing zeros go: 250000000 becomes "25", and 0
  // stops at a single "0".
  std::string fraction = fmt::format("{:09}", date.nanosecond);
  while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
  // The sign is taken separately because -1800 has zero whole hours, which would lose it:
  // "-00:30:00".
  const int east = std::abs(date.offset_seconds);
  return fmt::format("{}-{:02}-{:02} {}:{:02}:{:02}.{} {}{:02}:{:02}:{:02}", year, date.month, date.day, date.hour,
                     date.minute, date.second, fraction, date.offset_seconds < 0 ? '-' : '+', east / 3600,
                     east / 60 % 60, east % 60);
}

}  // namespace quorvel
