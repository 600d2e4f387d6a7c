#include "lifeadmin/dates/settle_bills.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "entities/parties/bill_to.h"
#include "entities/parties/issuer.h"
#include "lifeadmin/dates/amount_due.h"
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
    "SELECT id, path, date, reference, party, file_name, amount, details FROM deadlines WHERE kind = 'due' AND "
    "dismissed = 0 AND paid_by IS NULL";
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
  row.amount = read.optional_text();
  row.details = read.optional_text();
  if (read.error()) return *read.error();
  return row;
}

Status refresh_open_bills(const Database& db, OpenBillCache& open_bills) {
  const int64_t changes = sqlite3_total_changes64(db.handle());
  if (changes == open_bills.changes_seen) return {};
  auto rows = query_rows<UnpaidBillRow>(db, kSelectUnpaidBills, unpaid_bill_row);
  if (!rows) return rows.error();
  open_bills = {changes, std::move(*rows)};
  return {};
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Both name some of these and none in common.
bool disjoint(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return !a.empty() && !b.empty() && std::none_of(a.begin(), a.end(), [&](const std::string& x) { return contains(b, x); });
}

// The label part of a reference key ("policy" of "policyno.car-55120").
std::string_view key_label(std::string_view key) { return key.substr(0, key.find("no.")); }

// Evidence that speaks of another bill than this one.
bool contradicts(const PaymentEvidence& evidence, const UnpaidBillRow& bill, const std::optional<std::string>& key,
                 const std::vector<std::string>& bill_months) {
  if (key) {
    const bool names_same_label = std::any_of(evidence.references.begin(), evidence.references.end(),
                                              [&](const std::string& named) { return key_label(named) == key_label(*key); });
    if (names_same_label && !contains(evidence.references, *key)) return true;
    if (is_own_number_reference(*bill.reference) && !evidence.own_numbers.empty()) return true;
  }
  if (bill.amount && !evidence.amounts.empty() && !contains(evidence.amounts, *bill.amount)) return true;
  if (!evidence.due_dates.empty() && !contains(evidence.due_dates, bill.date)) return true;
  return disjoint(evidence.months, bill_months);
}

// A second fact of the bill besides a number it shares with others: its due date, its amount, or
// the one month both are about.
bool names_second_fact(const PaymentEvidence& evidence, const UnpaidBillRow& bill,
                       const std::vector<std::string>& bill_months) {
  if (contains(evidence.due_dates, bill.date)) return true;
  if (bill.amount && contains(evidence.amounts, *bill.amount)) return true;
  return evidence.months.size() == 1 && bill_months == evidence.months;
}

}  // namespace

std::string reference_key(std::string_view reference) {
  std::string key = lower_case(reference);
  std::erase(key, ' ');
  return key;
}

PaymentEvidence payment_evidence(std::string_view path, std::string_view text, const std::vector<DetectedDate>& items) {
  PaymentEvidence evidence;
  for (const std::string& reference : own_number_references(text)) evidence.own_numbers.push_back(reference_key(reference));
  for (const std::string& reference : document_references(text)) evidence.references.push_back(reference_key(reference));
  if (auto issuer = guess_document_issuer(find_bill_to_marker(text))) evidence.party = lower_case(*issuer);
  for (const DetectedDate& item : items) {
    if (item.kind != DateKind::due) continue;
    evidence.due_dates.push_back(format_iso_date(item.date));
    if (item.amount && !contains(evidence.amounts, *item.amount)) evidence.amounts.push_back(*item.amount);
  }
  if (auto stated = read_amount_due(flatten_text(text), DateKind::due); stated && !contains(evidence.amounts, *stated)) {
    evidence.amounts.push_back(*stated);
  }
  evidence.months = named_months(text);
  evidence.name_key = bill_name_key(file_name_text(std::filesystem::path(std::string(path))));
  return evidence;
}

bool evidence_settles(const PaymentEvidence& evidence, const UnpaidBillRow& bill) {
  std::optional<std::string> key;
  if (bill.reference) key = reference_key(*bill.reference);
  const bool own_number = key && is_own_number_reference(*bill.reference);
  if (own_number && contains(evidence.own_numbers, *key)) return true;
  const std::vector<std::string> bill_months = bill.details ? named_months(*bill.details) : std::vector<std::string>{};
  if (contradicts(evidence, bill, key, bill_months)) return false;
  if (key && !own_number && contains(evidence.references, *key) && names_second_fact(evidence, bill, bill_months)) {
    return true;
  }
  if (evidence.party && bill.party && lower_case(*bill.party) == *evidence.party &&
      contains(evidence.due_dates, bill.date)) {
    return true;
  }
  if (!evidence.name_key) return false;
  const auto bill_key = bill_name_key(bill.file_name ? *bill.file_name : file_name_text(bill.path));
  return bill_key == evidence.name_key;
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
    if (row.path == path || !evidence_settles(evidence, row)) continue;
    if (auto settled = db.execute(kSettleRow, row.id, path, now); !settled) return settled.error();
  }
  std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  return {};
}

}  // namespace quorvel
