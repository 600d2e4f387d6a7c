// The financial documents of a tax period: every indexed file is classified again and the
// invoices, receipts, salary slips, statements and tax documents dated inside the period are kept
// (copies with one content hash once, nothing from the archive folder). The tax preview, the tax
// pack and the yearly tax reminder use it; the caller holds the database lock for the whole walk.
// The preview, asked on every visit of the Tax pack, keeps the classified files while the rows
// and the day stay the same (FinancialFilesMemo) and checks the disk with the lock let go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/db/rows_stamp.h"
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

// An indexed file outside the archive folder classified as financial, with the day it is dated.
struct FinancialFile {
  std::string path;
  std::string name;
  std::string group;
  CalendarDate date;
  std::optional<std::string> vendor;
  std::optional<std::string> hash;
};

// Every financial file of the index, in index order, or the database error.
Result<std::vector<FinancialFile>> financial_files(const Database& db, const Clock& clock);

// The files dated from `from` to `to` inclusive that are still regular files on disk, the first of
// each content hash only, by group and then by date (stable).
std::vector<TaxDocument> documents_of_period(const std::vector<FinancialFile>& files, CalendarDate from,
                                             CalendarDate to);

// The last classification of the index, given again while no row was written through the
// connection and the day is the same (the classification reads the year). Used under the
// database lock only.
class FinancialFilesMemo {
 public:
  Result<std::shared_ptr<const std::vector<FinancialFile>>> files(const Database& db, const Clock& clock);

 private:
  std::shared_ptr<const std::vector<FinancialFile>> kept_;
  std::optional<RowsStamp> stamp_;
  CalendarDate day_{};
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

// Body of the interface command `tax_preview`: takes the database lock itself (no settings lock)
// for the classified files, then checks them on disk with it let go. `memo` is the command's own.
Result<std::vector<TaxDocument>> tax_preview(AppState& state, std::string_view from, std::string_view to,
                                             const Clock& clock, FinancialFilesMemo& memo);

}  // namespace quorvel
