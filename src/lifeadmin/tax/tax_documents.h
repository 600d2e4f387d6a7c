// The financial documents of a tax period: every indexed file is classified again and the
// invoices, receipts, salary slips, statements and tax documents dated inside the period are kept
// (copies with one content hash once, nothing from the archive folder). The tax preview, the tax
// pack and the yearly tax reminder use it; the caller holds the database lock for the whole walk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "understand/words/dates.h"

namespace quorvel {

struct TaxDocument {
  std::string path;
  std::string name;   // the last component of path
  std::string group;  // "Bank statements", "Invoices", "Receipts", "Salary slips" or "Tax documents"
  std::string date;   // 'YYYY-MM-DD'
  std::optional<std::string> vendor;

  bool operator==(const TaxDocument&) const = default;
};

// {"path", "name", "group", "date", "vendor"}, vendor null when there is none.
nlohmann::ordered_json tax_document_to_json(const TaxDocument& document);

// The documents dated from `from` to `to` inclusive, by group and then by date (stable), or the
// database error and no partial list.
Result<std::vector<TaxDocument>> collect_tax_documents(const Database& db, CalendarDate from, CalendarDate to,
                                                       const Clock& clock);

// The two ends of a period written 'YYYY-MM-DD'; the first that is not a date gives an error
// sentence naming it.
Result<std::pair<CalendarDate, CalendarDate>> parse_tax_period(std::string_view from, std::string_view to);

// Body of the interface command `tax_preview`: takes the database lock itself (no settings lock).
Result<std::vector<TaxDocument>> tax_preview(AppState& state, std::string_view from, std::string_view to,
                                             const Clock& clock);

}  // namespace quorvel
