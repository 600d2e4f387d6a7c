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
constexpr const char* kSettleRow =
    "UPDATE deadlines SET dismissed = 1, paid_by = ?2, paid_at = COALESCE(paid_at, ?3) WHERE id = ?1";
constexpr const char* kSelectBillReferences =
    "SELECT reference FROM deadlines WHERE kind = 'due' AND reference IS NOT NULL AND path != ?1";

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

// Whether a bill of another document than `path` carries the reference key.
Result<bool> reference_shared(const Database& db, std::string_view key, std::string_view path) {
  auto references = query_rows<std::string>(
      db, kSelectBillReferences, [](const Statement& row) -> Result<std::string> { return row.text(0); }, path);
  if (!references) return references.error();
  return std::any_of(references->begin(), references->end(),
                     [&](const std::string& reference) { return reference_key(reference) == key; });
}

Result<bool> reference_settles(const Database& db, const PaymentEvidence& evidence, const UnpaidBillRow& bill) {
  if (!bill.reference) return false;
  const std::string key = reference_key(*bill.reference);
  const auto& keys = evidence.reference_keys;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
  if (!is_account_reference(*bill.reference)) return true;
  auto shared = reference_shared(db, key, bill.path);
  if (!shared) return shared.error();
  return !*shared;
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

std::string reference_key(std::string_view reference) {
  std::string key = lower_case(reference);
  std::erase(key, ' ');
  return key;
}

PaymentEvidence payment_evidence(std::string_view path, std::string_view text, const std::vector<DetectedDate>& items) {
  PaymentEvidence evidence;
  for (const std::string& reference : payment_references(text)) evidence.reference_keys.push_back(reference_key(reference));
  if (auto issuer = guess_document_issuer(find_bill_to_marker(text))) evidence.party = lower_case(*issuer);
  for (const DetectedDate& item : items) {
    if (item.kind == DateKind::due) evidence.due_dates.push_back(format_iso_date(item.date));
  }
  evidence.name_key = bill_name_key(file_name_text(std::filesystem::path(std::string(path))));
  return evidence;
}

Result<bool> evidence_settles(const Database& db, const PaymentEvidence& evidence, const UnpaidBillRow& bill) {
  const auto& dates = evidence.due_dates;
  if (evidence.party && bill.party && lower_case(*bill.party) == *evidence.party &&
      std::find(dates.begin(), dates.end(), bill.date) != dates.end()) {
    return true;
  }
  if (evidence.name_key) {
    const auto bill_key = bill_name_key(bill.file_name ? *bill.file_name : file_name_text(bill.path));
    if (bill_key && *bill_key == *evidence.name_key) return true;
  }
  return reference_settles(db, evidence, bill);
}

std::optional<PaymentEvidence> paid_document_evidence(std::string_view path, std::string_view text,
                                                      const std::vector<DetectedDate>& items) {
  if (!looks_paid(flatten_text(text))) return std::nullopt;
  return payment_evidence(path, text, items);
}

Status settle_bills_paid_by(const Database& db, std::string_view path, const PaymentEvidence& evidence,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills) {
  const int64_t now = clock.now_unix();
  if (auto own = db.execute(kSettleOwnRows, path, now); !own) return own.error();
  if (auto read = refresh_open_bills(db, open_bills); !read) return read;
  for (const UnpaidBillRow& row : open_bills.rows) {
    if (row.path == path) continue;
    auto settles = evidence_settles(db, evidence, row);
    if (!settles) return settles.error();
    if (!*settles) continue;
    if (auto settled = db.execute(kSettleRow, row.id, path, now); !settled) return settled.error();
  }
  std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  return {};
}

}  // namespace quorvel
