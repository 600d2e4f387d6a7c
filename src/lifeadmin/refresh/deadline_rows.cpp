#include "lifeadmin/refresh/deadline_rows.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "engine/store/file_records.h"
#include "entities/parties/bill_to.h"
#include "entities/parties/issuer.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/deadline_fingerprint.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

struct TrackedRow {
  int64_t id = 0;
  std::string path;
};

// The row of the same document (kind, date and fingerprint) under another path, if any.
Result<std::optional<TrackedRow>> row_with_fingerprint(const Database& db, std::string_view kind,
                                                       const std::string& date, const std::string& fingerprint) {
  std::optional<TrackedRow> found;
  auto read = db.for_each_row(
      "SELECT id, path FROM deadlines WHERE kind = ?1 AND date = ?2 AND fingerprint = ?3 LIMIT 1",
      [&](const Statement& row) { found = TrackedRow{row.integer(0), row.text(1)}; }, kind, date, fingerprint);
  if (!read) return read.error();
  return found;
}

// Whether another document holds a row of the same bill: the same kind and date, and the same
// invoice or bill number of the same issuer (a bill saved twice, its stamped copy, its notice) with
// no other amount, or the same account-like number of that issuer with the same amount. Two
// documents that ask different amounts under one number both stay, for the user to see.
Result<bool> same_bill_elsewhere(const Database& db, std::string_view path, std::string_view kind,
                                 const std::string& date, const std::optional<std::string>& amount,
                                 const DocumentDetails& details) {
  if (!details.reference) return false;
  const int64_t own_number = is_own_number_reference(*details.reference) ? 1 : 0;
  auto found = query_optional_integer(
      db,
      "SELECT 1 FROM deadlines WHERE kind = ?1 AND date = ?2 AND path != ?3 AND reference = ?4 AND party IS ?5 AND "
      "(amount = ?7 OR (?6 AND (amount IS NULL OR ?7 IS NULL))) LIMIT 1",
      kind, date, path, *details.reference, details.party, own_number, amount);
  if (!found) return found.error();
  return found->has_value();
}

Status update_existing(const Database& db, std::string_view path, std::string_view kind, const std::string& date,
                       const DetectedDate& item) {
  if (item.amount) {
    auto filled = db.execute(
        "UPDATE deadlines SET amount = ?4 WHERE path = ?1 AND kind = ?2 AND date = ?3 AND amount IS NULL", path, kind,
        date, *item.amount);
    if (!filled) return filled.error();
  }
  auto labelled = db.execute(
      "UPDATE deadlines SET what = ?4 WHERE path = ?1 AND kind = ?2 AND date = ?3 AND what != ?4", path, kind, date,
      item.what);
  if (!labelled) return labelled.error();
  return {};
}

// Whether a row of the path has a detail still empty.
Result<bool> details_incomplete(const Database& db, std::string_view path) {
  auto incomplete = query_optional_integer(
      db,
      "SELECT 1 FROM deadlines WHERE path = ?1 AND (party IS NULL OR reference IS NULL OR details IS NULL OR "
      "file_name IS NULL) LIMIT 1",
      path);
  if (!incomplete) return incomplete.error();
  return incomplete->has_value();
}

// Writes the details into the rows where they are empty; nothing when that would fill nothing, so
// that an unchanged pass writes nothing at all.
Status fill_details(const Database& db, std::string_view path, const DocumentDetails& found) {
  auto fills = query_optional_integer(
      db,
      "SELECT 1 FROM deadlines WHERE path = ?1 AND ((party IS NULL AND ?2 IS NOT NULL) OR (reference IS NULL AND ?3 "
      "IS NOT NULL) OR (details IS NULL AND ?4 IS NOT NULL) OR (file_name IS NULL AND ?5 IS NOT NULL)) LIMIT 1",
      path, found.party, found.reference, found.details, found.file_name);
  if (!fills) return fills.error();
  if (!*fills) return {};
  auto updated = db.execute(
      "UPDATE deadlines SET party = COALESCE(party, ?2), reference = COALESCE(reference, ?3), details = "
      "COALESCE(details, ?4), file_name = COALESCE(file_name, ?5) WHERE path = ?1",
      path, found.party, found.reference, found.details, found.file_name);
  if (!updated) return updated.error();
  return {};
}


}  // namespace

std::vector<std::string> load_own_businesses(const Database& db) {
  auto value = settings_value(db, "own_businesses");
  std::vector<std::string> keys;
  if (!value || !*value) return keys;
  const std::string_view text = **value;
  for (size_t from = 0; from <= text.size();) {
    size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > from) keys.emplace_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return keys;
}

Status upsert_deadline(const Database& db, std::string_view path, const DetectedDate& item,
                       const DocumentDetails& details, const Clock& clock, const CloudPlaceholders& placeholders) {
  const std::string_view kind = date_kind_word(item.kind);
  const std::string date = format_iso_date(item.date);
  auto existing = query_optional_integer(db, "SELECT 1 FROM deadlines WHERE path = ?1 AND kind = ?2 AND date = ?3",
                                         path, kind, date);
  if (!existing) return existing.error();
  if (*existing) return update_existing(db, path, kind, date, item);

  const auto fingerprint = deadline_file_fingerprint(std::filesystem::path(std::string(path)), placeholders);
  if (fingerprint) {
    auto tracked = row_with_fingerprint(db, kind, date, fingerprint->fingerprint);
    if (!tracked) return tracked.error();
    if (*tracked) {
      if (exists((*tracked)->path)) return {};  // the same document, already tracked at its other path
      auto moved = db.execute("UPDATE deadlines SET path = ?2, missing_since = NULL WHERE id = ?1", (*tracked)->id,
                              path);
      if (!moved) return moved.error();
      // The rest of what names the document by its path follows it too (a bill it paid, for one).
      return repoint_path_records(db, (*tracked)->path, std::filesystem::path(std::string(path)));
    }
  }
  auto duplicate = same_bill_elsewhere(db, path, kind, date, item.amount, details);
  if (!duplicate) return duplicate.error();
  if (*duplicate) return {};
  std::optional<std::string> stored_fingerprint;
  std::optional<int64_t> size;
  if (fingerprint) {
    stored_fingerprint = fingerprint->fingerprint;
    size = static_cast<int64_t>(fingerprint->size);
  }
  auto inserted = db.execute(
      "INSERT OR IGNORE INTO deadlines (path, kind, date, what, created, fingerprint, size, amount) VALUES (?1, ?2, "
      "?3, ?4, ?5, ?6, ?7, ?8)",
      path, kind, date, item.what, clock.now_unix(), stored_fingerprint, size, item.amount);
  if (!inserted) return inserted.error();
  return {};
}

DocumentDetails document_details(std::string_view path, std::string_view text) {
  DocumentDetails found;
  found.party = guess_document_issuer(find_bill_to_marker(text));
  found.reference = document_reference(text);
  std::string words;
  for (std::string_view word : split_white_space(text)) {
    if (!words.empty()) words += ' ';
    words += word;
    if (words.size() > 4 * kDetailsChars) break;  // enough for 900 characters of any script
  }
  found.details = std::string(utf8::first_chars(words, kDetailsChars));
  found.file_name = file_name_text(std::filesystem::path(std::string(path)));
  if (found.file_name->empty()) found.file_name.reset();
  return found;
}

Status store_document_details(const Database& db, std::string_view path, const DocumentDetails& found) {
  // Values once stored stay, so a path whose rows hold all four needs no write.
  auto incomplete = details_incomplete(db, path);
  if (!incomplete) return incomplete.error();
  if (!*incomplete) return {};
  return fill_details(db, path, found);
}

Result<int64_t> count_open_deadlines(const Database& db) {
  auto count = query_optional_integer(db, "SELECT COUNT(*) FROM deadlines WHERE dismissed = 0");
  if (!count) return count.error();
  return count->value_or(0);
}

}  // namespace quorvel
