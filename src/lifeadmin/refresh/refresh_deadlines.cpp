#include "lifeadmin/refresh/refresh_deadlines.h"

#include <algorithm>
#include <filesystem>

#include "app/db/query.h"
#include "app/file_texts.h"
#include "lifeadmin/dates/settle_bills.h"
#include "lifeadmin/dates/settling_rules.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/deadline_fingerprint.h"
#include "lifeadmin/refresh/deadline_rows.h"
#include "lifeadmin/refresh/stored_bill_readings.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

struct UnfingerprintedRow {
  int64_t id = 0;
  std::string path;
};

using IndexedText = std::pair<std::string, std::optional<std::string>>;

// The records of the corrected, revised or replacement bills among the texts.
std::vector<DocumentRecord> corrections_among(const std::vector<IndexedText>& texts, TextReadings& readings,
                                              const Clock& clock) {
  std::vector<DocumentRecord> corrections;
  for (const auto& [path, text] : texts) {
    if (!text) continue;
    const DocumentRecord& record = readings.reading(path, *text, clock).record;
    if (record.correction) corrections.push_back(record);
  }
  return corrections;
}

bool is_replaced(const DocumentRecord& record, const std::vector<DocumentRecord>& corrections) {
  return std::any_of(corrections.begin(), corrections.end(),
                     [&](const DocumentRecord& correction) { return replaced_by(record, correction); });
}

// Bills whose corrected issue is indexed lose their open due rows before anything is stored, so
// that the correction's rows replace them: only the corrected amount and date are listed and
// reminded.
Status drop_replaced_rows(const Database& db, const std::vector<IndexedText>& texts, TextReadings& readings,
                          const std::vector<DocumentRecord>& corrections, const Clock& clock) {
  if (corrections.empty()) return {};
  for (const auto& [path, text] : texts) {
    if (!text || !is_replaced(readings.reading(path, *text, clock).record, corrections)) continue;
    auto dropped = db.execute("DELETE FROM deadlines WHERE path = ?1 AND kind = 'due' AND dismissed = 0", path);
    if (!dropped) return dropped.error();
  }
  return {};
}

// What the reading of one document means for the table: paid bills settled or asked about, a
// bill replaced by its correction dropped, its dates written, its details kept.
Status store_reading(const Database& db, const std::string& path, const TextReading& reading, const Clock& clock,
                     const CloudPlaceholders& placeholders, OpenBillCache& open_bills,
                     const std::vector<DocumentRecord>& corrections) {
  std::vector<DetectedDate> items = reading.items;
  if (is_replaced(reading.record, corrections)) {
    std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  }
  if (may_settle(reading.record)) {
    if (auto settled = settle_bills_paid_by(db, path, reading.record, items, clock, open_bills); !settled) return settled;
  }
  for (const DetectedDate& item : items) {
    if (auto stored = upsert_deadline(db, path, item, reading.details, clock, placeholders); !stored) return stored;
  }
  if (items.empty()) return {};
  if (auto asked = ask_about_own_bills(db, path, reading.record, clock); !asked) return asked;
  return store_document_details(db, path, reading.details);
}

// Rows get their fingerprint a few at a time, since each one reads its whole file.
Status fingerprint_some_rows(const Database& db, const CloudPlaceholders& placeholders) {
  auto rows = query_rows<UnfingerprintedRow>(
      db, "SELECT id, path FROM deadlines WHERE fingerprint IS NULL AND dismissed = 0 LIMIT 200",
      [](const Statement& row) -> Result<UnfingerprintedRow> { return UnfingerprintedRow{row.integer(0), row.text(1)}; });
  if (!rows) return rows.error();
  for (const UnfingerprintedRow& row : *rows) {
    const auto fingerprint = deadline_file_fingerprint(std::filesystem::path(row.path), placeholders);
    if (!fingerprint) continue;  // missing or unreadable for now: a later pass tries again
    auto stored = db.execute("UPDATE deadlines SET fingerprint = ?2, size = ?3 WHERE id = ?1", row.id,
                             fingerprint->fingerprint, static_cast<int64_t>(fingerprint->size));
    if (!stored) return stored.error();
  }
  return {};
}

Status refresh_pass(const Database& db, const Clock& clock, const CloudPlaceholders& placeholders,
                    TextReadings& readings) {
  auto texts = load_file_texts(db);
  if (!texts) return texts.error();
  for (auto& [path, text] : *texts) {
    if (text && !utf8::is_valid(*text)) text = utf8::lossy(*text);
  }
  if (auto reread = reread_stored_bills(db, *texts, clock); !reread) return reread;
  readings.start_pass(local_today(clock), load_own_businesses(db));
  const std::vector<DocumentRecord> corrections = corrections_among(*texts, readings, clock);
  if (auto dropped = drop_replaced_rows(db, *texts, readings, corrections, clock); !dropped) return dropped;
  OpenBillCache open_bills;
  // Documents that speak of a payment come last, so that they meet the bills read in the same pass.
  std::vector<const IndexedText*> paid;
  for (const auto& document : *texts) {
    const auto& [path, text] = document;
    if (!text) continue;
    const TextReading& reading = readings.reading(path, *text, clock);
    if (may_settle(reading.record)) {
      paid.push_back(&document);
      continue;
    }
    if (auto stored = store_reading(db, path, reading, clock, placeholders, open_bills, corrections); !stored) return stored;
  }
  for (const auto* document : paid) {
    const auto& [path, text] = *document;
    const TextReading& reading = readings.reading(path, *text, clock);
    if (auto stored = store_reading(db, path, reading, clock, placeholders, open_bills, corrections); !stored) return stored;
  }
  readings.end_pass();
  return fingerprint_some_rows(db, placeholders);
}

}  // namespace

Result<int64_t> refresh_deadlines_from_index(const Database& db, const Clock& clock,
                                             const CloudPlaceholders& placeholders, TextReadings& readings) {
  // One transaction for the pass instead of one per statement; what was written before an error
  // is still committed, as it would have been statement by statement. The guard ends it in every
  // case (a failed COMMIT, an exception), so no later write of the process is left uncommitted.
  auto transaction = Transaction::begin(db);
  if (!transaction) return transaction.error();
  const Status pass = refresh_pass(db, clock, placeholders, readings);
  if (auto committed = transaction->commit(); !committed) return committed.error();
  if (!pass) return pass.error();
  return count_open_deadlines(db);
}

}  // namespace quorvel
