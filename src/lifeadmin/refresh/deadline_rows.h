// Writing what the detector found into the `deadlines` table: one row per document path, kind and
// date (a moved document keeps its row), the document's party, reference, excerpt and name filled
// once, and the own-business keys the relabelling needs. The deadline refresh and the
// dated-documents scan call these with the database lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "lifeadmin/dates/detected_date.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"

namespace quorvel {

// The longest excerpt of a document kept in `details`, in characters.
inline constexpr size_t kDetailsChars = 900;

// The comma-separated keys stored under `own_businesses`, empty pieces left out; none when the
// value is missing or cannot be read. Never fails.
std::vector<std::string> load_own_businesses(const Database& db);

// What a reminder keeps of its document, so that it keeps its meaning after the file is gone.
struct DocumentDetails {
  std::optional<std::string> party;
  std::optional<std::string> reference;
  std::string details;  // the first 900 characters of its words
  std::optional<std::string> file_name;

  bool operator==(const DocumentDetails&) const = default;
};

// An existing row gets the amount when it had none and the latest label; nothing else changes. A
// new date is inserted with the file's fingerprint, unless a row with that kind, date and
// fingerprint exists: its path follows the document when nothing is left at its old path, and so
// does everything else that names that path (the bills the document paid among them). Nor is it
// inserted when another document's row of that kind and date carries the same invoice or bill
// number of the same issuer (`details`), or its account-like number with the same amount: one
// bill in two files is one row, and one reminder.
Status upsert_deadline(const Database& db, std::string_view path, const DetectedDate& item,
                       const DocumentDetails& details, const Clock& clock, const CloudPlaceholders& placeholders);

// The details of the document at `path` with `text`. Pure.
DocumentDetails document_details(std::string_view path, std::string_view text);

// Fills the party, reference, details and file name of every row of the path where they are still
// empty.
Status store_document_details(const Database& db, std::string_view path, const DocumentDetails& details);

// The number of undismissed rows.
Result<int64_t> count_open_deadlines(const Database& db);

}  // namespace quorvel
