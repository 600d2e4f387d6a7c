#include "lifeadmin/dates/settle_bills.h"

#include <filesystem>
#include <algorithm>

#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/dates/settling_rules.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/file_name_text.h"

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
// A payment pays one bill: once it paid another document's row, by itself or by the user's
// confirmation, it is used up.
constexpr const char* kPaidAnother = "SELECT EXISTS (SELECT 1 FROM deadlines WHERE paid_by = ?1 AND path != ?1)";
// An earlier instalment the user closed by hand may be the one this payment pays.
constexpr const char* kEarlierClosedByHand =
    "SELECT EXISTS (SELECT 1 FROM deadlines WHERE path = ?1 AND kind = 'due' AND date < ?2 AND dismissed = 1 AND "
    "paid_by IS NULL)";
// A question is asked once per bill and document: not while another is open, nor again after the
// user kept the bill open for that document.
constexpr const char* kAskRow =
    "UPDATE deadlines SET looks_paid_by = ?2 WHERE id = ?1 AND dismissed = 0 AND looks_paid_by IS NULL AND NOT EXISTS "
    "(SELECT 1 FROM kept_open WHERE deadline_id = ?1 AND document = ?2)";
constexpr const char* kAskOwnRows =
    "UPDATE deadlines SET looks_paid_by = ?1 WHERE path = ?1 AND kind = 'due' AND dismissed = 0 AND looks_paid_by IS "
    "NULL AND NOT EXISTS (SELECT 1 FROM kept_open WHERE deadline_id = deadlines.id AND document = ?1)";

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

BillFacts facts_of(const UnpaidBillRow& row) {
  return bill_facts({row.reference, row.amount, row.date, row.party,
                     row.file_name ? *row.file_name : file_name_text(std::filesystem::path(row.path)), row.details});
}

// The rows one payment may pay are one document's plan (it pays the earliest open instalment)
// or bills of several documents alike (which one it pays is not certain: each only looks paid).
Status settle_or_ask(const Database& db, std::string_view path, const std::vector<const UnpaidBillRow*>& payable,
                     int64_t now) {
  if (payable.empty()) return {};
  const auto earliest = std::min_element(payable.begin(), payable.end(), [](const auto* a, const auto* b) {
    return a->date < b->date;
  });
  const UnpaidBillRow& row = **earliest;
  const bool one_bill = std::all_of(payable.begin(), payable.end(), [&](const auto* other) { return other->path == row.path; });
  auto closed_by_hand = query_count(db, kEarlierClosedByHand, row.path, row.date);
  if (!closed_by_hand) return closed_by_hand.error();
  if (one_bill && !*closed_by_hand) {
    if (auto settled = db.execute(kSettleRow, row.id, path, now); !settled) return settled.error();
    return {};
  }
  for (const UnpaidBillRow* asked_row : payable) {
    if (auto asked = db.execute(kAskRow, asked_row->id, path); !asked) return asked.error();
  }
  return {};
}

}  // namespace

bool may_settle(const DocumentRecord& record) { return shows_payment(record); }

Status settle_bills_paid_by(const Database& db, std::string_view path, const DocumentRecord& record,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills) {
  const int64_t now = clock.now_unix();
  const CalendarDate today = local_today(clock);
  const bool paid = document_is_paid(record, today);
  if (paid) {
    if (auto own = db.execute(kSettleOwnRows, path, now); !own) return own.error();
  }
  if (auto read = refresh_open_bills(db, open_bills); !read) return read;
  auto used_up = query_count(db, kPaidAnother, path);
  if (!used_up) return used_up.error();
  std::vector<const UnpaidBillRow*> payable;
  for (const UnpaidBillRow& row : open_bills.rows) {
    if (row.path == path) continue;
    const BillVerdict verdict = verdict_for_bill(record, facts_of(row), today);
    if (verdict == BillVerdict::settles && !*used_up) {
      payable.push_back(&row);
    } else if (verdict == BillVerdict::looks_paid) {
      if (auto asked = db.execute(kAskRow, row.id, path); !asked) return asked.error();
    }
  }
  if (auto settled = settle_or_ask(db, path, payable, now); !settled) return settled;
  if (paid) std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  return {};
}

Status ask_about_own_bills(const Database& db, std::string_view path, const DocumentRecord& record, const Clock& clock) {
  if (!own_bills_look_paid(record, local_today(clock))) return {};
  if (auto asked = db.execute(kAskOwnRows, path); !asked) return asked.error();
  return {};
}

}  // namespace quorvel
