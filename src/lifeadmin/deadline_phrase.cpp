/*
 * Builds the phrase from three parts, the document's name, a verb chosen by kind and tense, and
 * the words for the day, with one special case for a warranty that has no name of its own.
 */
#include "lifeadmin/deadline_phrase.h"

#include <fmt/format.h>

namespace quorvel {
namespace {

std::string when_words(int64_t days_left) {
  if (days_left < -1) return fmt::format("{} days ago", -days_left);
  if (days_left == -1) return "yesterday";
  if (days_left == 0) return "today";
  if (days_left == 1) return "tomorrow";
  return fmt::format("in {} days", days_left);
}

// The switch has no default, so compilers can warn when a new kind lacks its verb; the empty
// string only serves values outside the enumerators.
const char* verb(DateKind kind, bool passed) {
  switch (kind) {
    case DateKind::expiry: return passed ? "expired" : "expires";
    case DateKind::renewal: return passed ? "was due for renewal" : "renews";
    case DateKind::warranty: return passed ? "warranty ended" : "warranty ends";
    case DateKind::due: return passed ? "was due" : "is due";
  }
  return "";
}

}  // namespace

std::string deadline_phrase(const DatedDocument& document) {
  const bool passed = document.daysLeft < 0;
  const std::string when = when_words(document.daysLeft);
  // The general form would give "Warranty warranty ends today".
  if (document.kind == DateKind::warranty && document.what == "Warranty") {
    return fmt::format("Warranty {} {}", passed ? "ended" : "ends", when);
  }
  return fmt::format("{} {} {}", document.what, verb(document.kind, passed), when);
}

}  // namespace quorvel
