// The phrase of each kind of date for days around today, and the warranty whose name is its kind.
#include "lifeadmin/deadline_phrase.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Sets only the three fields the phrase depends on; the others keep their defaults.
std::string phrase(DateKind kind, const char* what, int64_t days_left) {
  DatedDocument document;
  document.kind = kind;
  document.what = what;
  document.daysLeft = days_left;
  return deadline_phrase(document);
}

// The five days cover each branch of the wording: -2 and 5 are counted in days, while -1, 0 and 1
// have words of their own. Today still takes the present form, as only a negative count is past.
TEST(DeadlinePhrase, VerbByKindAndWhenByDaysLeft) {
  const struct {
    DateKind kind;
    const char* what;
    const char* phrases[5];  // days left −2, −1, 0, 1, 5
  } cases[] = {
      {DateKind::expiry, "Passport",
       {"Passport expired 2 days ago", "Passport expired yesterday", "Passport expires today",
        "Passport expires tomorrow", "Passport expires in 5 days"}},
      {DateKind::renewal, "Phone plan",
       {"Phone plan was due for renewal 2 days ago", "Phone plan was due for renewal yesterday",
        "Phone plan renews today", "Phone plan renews tomorrow", "Phone plan renews in 5 days"}},
      {DateKind::warranty, "Laptop",
       {"Laptop warranty ended 2 days ago", "Laptop warranty ended yesterday", "Laptop warranty ends today",
        "Laptop warranty ends tomorrow", "Laptop warranty ends in 5 days"}},
      {DateKind::due, "Electricity bill",
       {"Electricity bill was due 2 days ago", "Electricity bill was due yesterday", "Electricity bill is due today",
        "Electricity bill is due tomorrow", "Electricity bill is due in 5 days"}},
      // The kind's own word as the name is not said twice.
      {DateKind::warranty, "Warranty",
       {"Warranty ended 2 days ago", "Warranty ended yesterday", "Warranty ends today", "Warranty ends tomorrow",
        "Warranty ends in 5 days"}},
  };
  // Matches the phrases by position, so a day added here needs a phrase in every case and a new
  // loop bound.
  const int64_t days[] = {-2, -1, 0, 1, 5};
  for (const auto& c : cases) {
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(phrase(c.kind, c.what, days[i]), c.phrases[i]);
  }
}

// Shortening needs both the warranty kind and the exact name. A due date named "Warranty" keeps
// its usual verb, and the lower-case "warranty" is doubled because the comparison is
// case-sensitive.
TEST(DeadlinePhrase, OnlyAWarrantyNamedWarrantyIsShortened) {
  EXPECT_EQ(phrase(DateKind::due, "Warranty", 0), "Warranty is due today");
  EXPECT_EQ(phrase(DateKind::warranty, "warranty", 0), "warranty warranty ends today");
}

}  // namespace
}  // namespace quorvel
