/*
 * Builds a fixed list of labelled date ranges from one date, each range worked out from its
 * starting year alone, and renders a range as JSON.
 */
#include "lifeadmin/tax/tax_years.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "lifeadmin/iso_date.h"

namespace quorvel {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

constexpr int kFinancialYears = 3;
constexpr int kCalendarYears = 2;

TaxYearOption financial_year(int y) {
  // The remainder gives the closing year two digits, also across a century: 2099 becomes "FY
  // 2099-00".
  return {fmt::format("FY {}-{:02} (Apr {} – Mar {})", y, (y + 1) % 100, y, y + 1),
          CalendarDate{year(y), std::chrono::April, day(1)}, CalendarDate{year(y + 1), std::chrono::March, day(31)}};
}

TaxYearOption calendar_year(int c) {
  return {fmt::format("{} (Jan – Dec)", c), CalendarDate{year(c), std::chrono::January, day(1)},
          CalendarDate{year(c), std::chrono::December, day(31)}};
}

}  // namespace

std::vector<TaxYearOption> tax_year_options(CalendarDate today) {
  const int this_year = static_cast<int>(today.year());
  // January to March belong to the financial year that began the April before: 2026-02-10 gives
  // 2025, so the list starts with FY 2025-26, while its calendar years start at 2026.
  const int financial = today.month() >= std::chrono::April ? this_year : this_year - 1;
  std::vector<TaxYearOption> options;
  for (int i = 0; i < kFinancialYears; ++i) options.push_back(financial_year(financial - i));
  for (int i = 0; i < kCalendarYears; ++i) options.push_back(calendar_year(this_year - i));
  return options;
}

nlohmann::ordered_json tax_year_option_to_json(const TaxYearOption& option) {
  return {{"label", option.label}, {"from", format_iso_date(option.from)}, {"to", format_iso_date(option.to)}};
}

}  // namespace quorvel
