// DetectedDate: one dated obligation read from a document's text (a due date, a renewal, an
// expiry or a warranty end), as the detector answers it and the refresh and scan store it.
// Plain data.
#pragma once

#include <optional>
#include <string>

#include "lifeadmin/dated_document.h"
#include "understand/words/dates.h"

namespace quorvel {

struct DetectedDate {
  std::string what;                   // what the document is ("Passport", "Electricity bill", "Bill")
  std::optional<std::string> amount;  // the amount to pay, from the record; due and renewal dates only
  CalendarDate date;                  // its year lies between 2000 and 2100
  DateKind kind = DateKind::expiry;

  bool operator==(const DetectedDate&) const = default;
};

}  // namespace quorvel
