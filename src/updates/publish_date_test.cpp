/*
 * Checks the reading and the writing of publish dates together, by parsing manifest texts and
 * comparing the shown form, then checks refused texts and finally dates built by hand that the
 * parser cannot produce.
 */
#include "updates/publish_date.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(PublishDateTest, RfcTimesAreWrittenWithTheirOwnOffset) {
  struct Case {
    const char* manifest;
    const char* shown;
  };
  const Case cases[] = {
      {"2026-03-05T09:30:00Z", "2026-03-05 9:30:00.0 +00:00:00"},
      {"2026-03-05t09:30:00.250z", "2026-03-05 9:30:00.25 +00:00:00"},
      {"2026-03-05T23:59:59.123456789+05:30", "2026-03-05 23:59:59.123456789 +05:30:00"},
      // Digits past the ninth are below a nanosecond.
      {"2026-03-05T00:00:00.0000000019-00:30", "2026-03-05 0:00:00.000000001 -00:30:00"},
      {"2024-02-29 12:00:00-08:00", "2024-02-29 12:00:00.0 -08:00:00"},
  };
  for (const auto& c : cases) {
    const auto date = parse_rfc3339(c.manifest);
    ASSERT_TRUE(date) << c.manifest;
    EXPECT_EQ(format_publish_date(*date), c.shown) << c.manifest;
  }
}

TEST(PublishDateTest, ImpossibleOrForeignTextsAreNoDate) {
  // Each text breaks one rule, among them a missing offset, a day not in the calendar, a "." with
  // no digit after it, an offset without its colon, and text after a complete date.
  for (const char* text : {"", "2026-03-05", "2026-03-05T09:30:00", "2025-02-29T00:00:00Z", "2026-13-01T00:00:00Z",
                           "2026-03-05T24:00:00Z", "2026-03-05T09:30:00.Z", "2026-03-05T09:30:00+0530",
                           "March 5, 2026", "2026-03-05T09:30:00Z trailing"}) {
    EXPECT_FALSE(parse_rfc3339(text)) << text;
  }
}

TEST(PublishDateTest, LargeYearsGetASign) {
  EXPECT_EQ(format_publish_date({.year = 12026, .month = 1, .day = 2, .hour = 3, .minute = 4, .second = 5}),
            "+12026-01-02 3:04:05.0 +00:00:00");
  // 3661 seconds is one hour, one minute and one second; a parsed offset has whole minutes only.
  EXPECT_EQ(format_publish_date({.year = 33, .month = 4, .day = 3, .offset_seconds = 3600 + 61}),
            "0033-04-03 0:00:00.0 +01:01:01");
}

}  // namespace
}  // namespace quorvel
