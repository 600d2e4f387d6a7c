// The literal tables of the dated-document detector: the cue of each kind of date, the template
// they fill, the date forms that must follow a cue, and the document kinds that label a date.
// Read only by date_detector.cpp.
#pragma once

#include <array>
#include <string_view>

#include "lifeadmin/dated_document.h"

namespace quorvel {

struct DateCue {
  DateKind kind;
  const char* alternation;  // fills kDateCueTemplate
};
// In the order they are tried: warranty, renewal, due, expiry.
extern const std::array<DateCue, 4> kDateCues;
extern const char* const kDateCueTemplate;
// Four forms: groups 1-3 day/month/year, 4-6 ISO, 7-9 day month-name year, 10-12 month-name day year.
extern const char* const kDatePattern;

struct DocumentKind {
  std::string_view keyword;  // lower case
  std::string_view label;
};
// Searched in this order; the first keyword found decides.
extern const std::array<DocumentKind, 28> kDocumentKinds;

}  // namespace quorvel
