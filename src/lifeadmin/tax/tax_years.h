// The tax periods the user can choose from: the last three financial years (April to March) and
// the last two calendar years. The life-admin summary, the tax pack and the yearly tax reminder
// use them. Pure.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "understand/words/dates.h"

namespace quorvel {

struct TaxYearOption {
  std::string label;  // "FY 2025-26 (Apr 2025 – Mar 2026)", "2025 (Jan – Dec)"
  CalendarDate from;
  CalendarDate to;  // inclusive

  bool operator==(const TaxYearOption&) const = default;
};

// Three financial years, newest first (the one today falls in first), then this calendar year and
// the one before.
std::vector<TaxYearOption> tax_year_options(CalendarDate today);

// {"label", "from", "to"} with the dates as 'YYYY-MM-DD'.
nlohmann::ordered_json tax_year_option_to_json(const TaxYearOption& option);

}  // namespace quorvel
