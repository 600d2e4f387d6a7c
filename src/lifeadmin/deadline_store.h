// Single rows of `deadlines` as the bills view and the reminders touch them: a row's document
// path, its dismissal, the answer to "looks paid", the fingerprint of a document chosen again, the reminders already sent and
// the bills a paid copy settled. The caller holds the database lock; database errors come back
// unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// The document path of the row; none when there is no such row.
Result<std::optional<std::string>> deadline_path(const Database& db, int64_t id);

// Stamps every row of the path with the document's fingerprint and size (none clears them) and
// clears its missing mark.
Status stamp_deadline_document(const Database& db, std::string_view path, const std::optional<std::string>& fingerprint,
                               std::optional<int64_t> size);

// An id that names no row changes nothing and still succeeds. A bill dismissed while it looks paid
// by a document is marked paid by it (`paid_by`).
Status set_deadline_dismissed(const Database& db, int64_t id, bool dismissed);

// The user keeps the bill open although it looks paid: the question goes, and that document never
// asks about this bill again. An id that names no row changes nothing.
Status keep_deadline_open(const Database& db, int64_t id);

// The reminder marks recorded on the row, comma-terminated ("" for no row).
Result<std::string> deadline_reminded_marks(const Database& db, int64_t id);

// Appends the mark ("7@2027-01-10") and a comma to the row's recorded reminder marks while the row
// still wants it: open, unpaid and dated `date`. A row dismissed, paid, dated anew or deleted since
// its reminder was gathered keeps what it has.
Status add_deadline_reminded_mark(const Database& db, int64_t id, std::string_view date, std::string_view mark);

struct PaidBill {
  int64_t id = 0;
  std::string what;
  std::optional<std::string> amount;
  std::string paid_by;  // the path of the document that settled it, as stored
};

// The rows another document settled after `since` (Unix seconds), the earliest first.
Result<std::vector<PaidBill>> bills_paid_since(const Database& db, int64_t since);

}  // namespace quorvel
