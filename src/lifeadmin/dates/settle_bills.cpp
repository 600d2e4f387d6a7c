#include "lifeadmin/dates/settle_bills.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "entities/parties/bill_to.h"
#include "entities/parties/issuer.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/dates/text_pieces.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr const char* kSettleOwnRows =
    "UPDATE deadlines SET dismissed = 1, paid_by = ?1, paid_at = ?2 WHERE path = ?1 AND kind = 'due' AND "
    "dismissed = 0 AND paid_by IS NULL";
// The rows of the document itself are left out when the cached rows are used.
constexpr const char* kSelectUnpaidBills =
    "SELECT id, path, date, reference, party, file_name FROM deadlines WHERE kind = 'due' AND dismissed = 0 AND "
    "paid_by IS NULL";
constexpr const char* kSettleRow = "UPDATE deadlines SET dismissed = 1, paid_by = ?2, paid_at = ?3 WHERE id = ?1";

Result<UnpaidBillRow> unpaid_bill_row(const Statement& statement) {
  RowReader read(statement);
  UnpaidBillRow row;
  row.id = read.integer();
  row.path = read.text();
  row.date = read.text();
  row.reference = read.optional_text();
  row.party = read.optional_text();
  row.file_name = read.optional_text();
  if (read.error()) return *read.error();
  return row;
}

// References compare without regard to case or spaces.
std::string reference_key(std::string_view reference) {
  std::string key = lower_case(reference);
  std::erase(key, ' ');
  return key;
}

Status refresh_open_bills(const Database& db, OpenBillCache& open_bills) {
  const int64_t changes = sqlite3_total_changes64(db.handle());
  if (changes == open_bills.changes_seen) return {};
  auto rows = query_rows<UnpaidBillRow>(db, kSelectUnpaidBills, unpaid_bill_row);
  if (!rows) return rows.error();
  open_bills = {changes, std::move(*rows)};
  return {};
}

}  // namespace

bool PaymentEvidence::settles(const UnpaidBillRow& row) const {
  if (reference && row.reference && reference_key(*row.reference) == *reference) return true;
  if (party && row.party && lower_case(*row.party) == *party &&
      std::find(due_dates.begin(), due_dates.end(), row.date) != due_dates.end()) {
    return true;
  }
  if (!name_key) return false;
  const auto row_key = bill_name_key(row.file_name ? *row.file_name : file_name_text(row.path));
  return row_key && *row_key == *name_key;
}

std::optional<PaymentEvidence> payment_evidence(std::string_view path, std::string_view text,
                                                const std::vector<DetectedDate>& items) {
  if (!looks_paid(flatten_text(text))) return std::nullopt;
  PaymentEvidence evidence;
  if (auto reference = document_reference(text)) evidence.reference = reference_key(*reference);
  if (auto issuer = guess_document_issuer(find_bill_to_marker(text))) evidence.party = lower_case(*issuer);
  for (const DetectedDate& item : items) {
    if (item.kind == DateKind::due) evidence.due_dates.push_back(format_iso_date(item.date));
  }
  evidence.name_key = bill_name_key(file_name_text(std::filesystem::path(std::string(path))));
  return evidence;
}

Status settle_bills_paid_by(const Database& db, std::string_view path, const PaymentEvidence& evidence,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills) {
  const int64_t now = clock.now_unix();
  if (auto own = db.execute(kSettleOwnRows, path, now); !own) return own.error();
  if (auto read = refresh_open_bills(db, open_bills); !read) return read;
  for (const UnpaidBillRow& row : open_bills.rows) {
    if (row.path == path || !evidence.settles(row)) continue;
    if (auto settled = db.execute(kSettleRow, row.id, path, now); !settled) return settled.error();
  }
  std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  return {};
}

}  // namespace quorvel
