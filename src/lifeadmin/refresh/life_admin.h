// Body of the interface command `life_admin`: refreshes the deadlines from the index when it may
// have changed since the command's last refresh (refresh_on_change.h), then answers
// what the life-admin view shows: the dated documents near today, the tax periods and how many
// existing documents are still to be read for dates. Takes a settings copy, then the database lock
// itself; runs on a blocking worker of the command layer.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "platform/result.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/refresh/refresh_on_change.h"
#include "lifeadmin/tax/tax_years.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"

namespace quorvel {

struct LifeAdminSummary {
  std::vector<DatedDocument> dates;  // undismissed, from 60 days back; bills at most a week overdue
  std::vector<TaxYearOption> years;
  int64_t readingLeft = 0;  // 0 while reading existing documents is off
};

// {"dates", "years", "readingLeft"}.
nlohmann::ordered_json life_admin_summary_to_json(const LifeAdminSummary& summary);

// The stored `dated_docs_left` count: an optional sign and digits; anything else, or a value
// beyond 64 bits, reads as 0.
int64_t read_count_text(std::string_view text);

// The summary, or the text of the first database error. `refreshes` are the command's own, kept
// between its calls.
Result<LifeAdminSummary> life_admin(AppState& state, const Clock& clock, const CloudPlaceholders& placeholders,
                                    RefreshOnChange& refreshes);

}  // namespace quorvel
