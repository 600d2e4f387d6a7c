/*
 * Answers the life-admin view from the deadlines table. One database lock covers the refresh, the
 * listing and the count of documents left to read, so the three agree with each other. The first
 * error ends the call without a partial summary.
 */
#include "lifeadmin/refresh/life_admin.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "lifeadmin/dates/text_pieces.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/iso_date.h"

namespace quorvel {
namespace {

// Keep this at least as wide as kPassedDateDays, because still_shown can only narrow the rows
// already fetched.
constexpr int32_t kDaysBack = 60;
constexpr int64_t kOverdueBillDays = -7;
constexpr int64_t kPassedDateDays = -60;

// A bill 8 days overdue has daysLeft -8, below -7, and is dropped; a passport 30 days past its
// date stays.
bool still_shown(const DatedDocument& d) {
  return d.daysLeft >= (d.kind == DateKind::due ? kOverdueBillDays : kPassedDateDays);
}

}  // namespace

nlohmann::ordered_json life_admin_summary_to_json(const LifeAdminSummary& summary) {
  nlohmann::ordered_json dates = nlohmann::ordered_json::array();
  for (const DatedDocument& d : summary.dates) dates.push_back(dated_document_to_json(d));
  nlohmann::ordered_json years = nlohmann::ordered_json::array();
  for (const TaxYearOption& option : summary.years) years.push_back(tax_year_option_to_json(option));
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["dates"] = std::move(dates);
  json["years"] = std::move(years);
  json["readingLeft"] = summary.readingLeft;
  return json;
}

int64_t read_count_text(std::string_view text) {
  const bool negative = text.starts_with('-');
  // Only one sign is removed, so "+-3" leaves "-3", which is no plain number and gives 0.
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const auto value = read_ascii_number(text);
  // The bound keeps both the cast and the negation below within int64_t.
  if (!value || *value > static_cast<uint64_t>(INT64_MAX)) return 0;
  return negative ? -static_cast<int64_t>(*value) : static_cast<int64_t>(*value);
}

Result<LifeAdminSummary> life_admin(AppState& state, const Clock& clock, const CloudPlaceholders& placeholders,
                                    RefreshOnChange& refreshes) {
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  if (auto refreshed = refreshes.refresh(*db, clock, placeholders); !refreshed) return refreshed.error();
  const CalendarDate today = local_today(clock);
  auto near = list_deadlines_near_today(*db, today, kDaysBack, clock);
  if (!near) return near.error();
  LifeAdminSummary summary;
  std::copy_if(near->begin(), near->end(), std::back_inserter(summary.dates), still_shown);
  summary.years = tax_year_options(today);
  if (settings.readExistingDates) {
    auto left = settings_value(*db, "dated_docs_left");
    if (!left) return left.error();
    // A count that was never stored reads as 0.
    summary.readingLeft = *left ? read_count_text(**left) : 0;
  }
  return summary;
}

}  // namespace quorvel
