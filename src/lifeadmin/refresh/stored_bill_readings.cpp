#include "lifeadmin/refresh/stored_bill_readings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "app/db/row_reader.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/dates/record_items.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/dates/settle_bills.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "util/paths/file_name_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::string_view kMarker = "bill_readings";
// The marker's value once the bills were read by the current rules.
constexpr std::string_view kReadByNow = "5";
constexpr const char* kReopen = "UPDATE deadlines SET dismissed = 0, paid_by = NULL, paid_at = NULL WHERE id = ?1";
// A settlement that is now only a sign of payment becomes a question: the bill looks paid by it.
constexpr const char* kReopenAsking =
    "UPDATE deadlines SET dismissed = 0, looks_paid_by = paid_by, paid_by = NULL, paid_at = NULL WHERE id = ?1";

struct StoredBill {
  UnpaidBillRow bill;  // id, path, date, reference, party, file name
  std::string kind;
  std::optional<std::string> amount;
  std::optional<std::string> details;
  bool dismissed = false;
  std::optional<std::string> paid_by;
  bool paid_at = false;  // settled by a refresh; a bill the user marked paid has no time
};

Result<StoredBill> stored_bill(const Statement& statement) {
  RowReader read(statement);
  StoredBill row;
  row.bill.id = read.integer();
  row.bill.path = read.text();
  row.kind = read.text();
  row.bill.date = read.text();
  row.bill.reference = read.optional_text();
  row.bill.party = read.optional_text();
  row.bill.file_name = read.optional_text();
  row.amount = read.optional_text();
  row.details = read.optional_text();
  row.bill.details = row.details;
  row.bill.amount = row.amount;
  row.dismissed = read.integer() != 0;
  row.paid_by = read.optional_text();
  row.paid_at = read.optional_integer().has_value();
  if (read.error()) return *read.error();
  return row;
}

// The indexed texts by path, and the dates read from each, read once per path.
class IndexedDocuments {
 public:
  IndexedDocuments(const std::vector<std::pair<std::string, std::optional<std::string>>>& texts, const Clock& clock)
      : clock_(clock) {
    for (const auto& [path, text] : texts) {
      if (text) texts_.emplace(path, &*text);
    }
  }
  // None once the document has left the index.
  const std::string* text(const std::string& path) const {
    const auto found = texts_.find(path);
    return found == texts_.end() ? nullptr : found->second;
  }
  const std::vector<DetectedDate>& dates(const std::string& path, std::string_view text) {
    auto found = dates_.find(path);
    if (found == dates_.end()) {
      std::vector<DetectedDate> items = detect_document_dates(path, text, clock_);
      apply_record_to_items(read_document_record(path, text, items, clock_), items);
      found = dates_.emplace(path, std::move(items)).first;
    }
    return found->second;
  }

 private:
  const Clock& clock_;
  std::unordered_map<std::string_view, const std::string*> texts_;
  std::map<std::string, std::vector<DetectedDate>> dates_;
};

// What a row can be read again from: the indexed text, or once the document has left the index
// its stored excerpt, but only when the excerpt holds the whole text (a cut one may end inside a
// number).
struct Source {
  std::string_view text;
  bool indexed = false;
};

std::optional<Source> reading_source(const StoredBill& row, const IndexedDocuments& documents) {
  if (const std::string* text = documents.text(row.bill.path)) return Source{*text, true};
  if (row.details && utf8::char_count(*row.details) < kDetailsChars) return Source{*row.details, false};
  return std::nullopt;
}

// The amount the reader finds now for the row's date, if any.
std::optional<std::string> reread_amount(const StoredBill& row, const Source& source, IndexedDocuments& documents) {
  for (const DetectedDate& item : documents.dates(row.bill.path, source.text)) {
    if (date_kind_word(item.kind) == row.kind && format_iso_date(item.date) == row.bill.date) return item.amount;
  }
  return std::nullopt;
}

struct Reread {
  bool reference_read = false;     // the reference could be read again
  bool reference_changed = false;  // a stored reference now reads differently
};

// The reference and amount as the current reader reads them. An excerpt that names no reference
// says nothing, and an excerpt only fills an amount that is missing: what it cannot tell stays.
Result<Reread> reread_values(const Database& db, StoredBill& row, IndexedDocuments& documents) {
  Reread reread;
  const auto source = reading_source(row, documents);
  if (!source) return reread;
  auto reference = document_reference(source->text);
  reread.reference_read = source->indexed || reference;
  if (reread.reference_read && reference != row.bill.reference) {
    reread.reference_changed = row.bill.reference.has_value();
    auto stored = db.execute("UPDATE deadlines SET reference = ?2 WHERE id = ?1", row.bill.id, reference);
    if (!stored) return stored.error();
    row.bill.reference = std::move(reference);
  }
  if (row.kind != "due" && row.kind != "renewal") return reread;
  if (!source->indexed && row.amount) return reread;
  auto amount = reread_amount(row, *source, documents);
  if (amount && amount != row.amount) {
    auto stored = db.execute("UPDATE deadlines SET amount = ?2 WHERE id = ?1", row.bill.id, *amount);
    if (!stored) return stored.error();
    row.amount = row.bill.amount = std::move(amount);
  }
  return reread;
}

bool settled_by_another(const StoredBill& row) {
  return row.kind == "due" && row.dismissed && row.paid_by && row.paid_at && *row.paid_by != row.bill.path;
}

// The current rules' verdict on the row's settlement, read from the paying document's text;
// without that text nothing can be read again, so the settlement stands while the bill's
// reference reads as it did.
BillVerdict settlement_verdict(const StoredBill& row, const Reread& reread, IndexedDocuments& documents,
                               const Clock& clock) {
  const std::string& payer = *row.paid_by;
  const std::string* text = documents.text(payer);
  if (!text) return reread.reference_changed ? BillVerdict::unrelated : BillVerdict::settles;
  const DocumentRecord record = read_document_record(payer, *text, documents.dates(payer, *text), clock);
  const BillFacts bill = bill_facts({row.bill.reference, row.bill.amount, row.bill.date, row.bill.party,
                                     row.bill.file_name ? *row.bill.file_name : file_name_text(row.bill.path),
                                     row.bill.details});
  return verdict_for_bill(record, bill, local_today(clock));
}

Status reread_all(const Database& db, IndexedDocuments& documents, const Clock& clock) {
  auto rows = query_rows<StoredBill>(
      db,
      "SELECT id, path, kind, date, reference, party, file_name, amount, details, dismissed, paid_by, paid_at FROM "
      "deadlines "
      "ORDER BY id",
      stored_bill);
  if (!rows) return rows.error();
  std::vector<std::pair<StoredBill*, Reread>> settled;
  for (StoredBill& row : *rows) {
    auto reread = reread_values(db, row, documents);
    if (!reread) return reread.error();
    if (settled_by_another(row)) settled.emplace_back(&row, *reread);
  }
  // Settlements are judged once every reference is read again: the verdict compares the bill's
  // reference as the current reader reads it.
  // A payment pays one bill: of the bills one document settled, the earliest keeps it and the
  // others ask.
  std::sort(settled.begin(), settled.end(), [](const auto& a, const auto& b) { return a.first->bill.date < b.first->bill.date; });
  std::set<std::string> payers;
  for (const auto& [row, reread] : settled) {
    BillVerdict verdict = settlement_verdict(*row, reread, documents, clock);
    if (verdict == BillVerdict::settles && !payers.insert(*row->paid_by).second) verdict = BillVerdict::looks_paid;
    if (verdict == BillVerdict::settles) continue;
    auto opened = db.execute(verdict == BillVerdict::looks_paid ? kReopenAsking : kReopen, row->bill.id);
    if (!opened) return opened.error();
  }
  // An open bill was never paid: a time left from a settlement undone earlier goes with it, so
  // that settling it for real is news.
  return db.exec("UPDATE deadlines SET paid_at = NULL WHERE dismissed = 0 AND paid_by IS NULL AND paid_at IS NOT NULL");
}

}  // namespace

Status reread_stored_bills(const Database& db,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& texts,
                           const Clock& clock) {
  auto done = settings_value(db, kMarker);
  if (!done) return done.error();
  if (*done == kReadByNow) return {};
  IndexedDocuments documents(texts, clock);
  if (auto reread = reread_all(db, documents, clock); !reread) return reread;
  return save_setting_value(db, kMarker, kReadByNow);
}

}  // namespace quorvel
