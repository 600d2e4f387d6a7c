// Carries out what a document's record means for the open bills (settling_rules.h): a document
// that is itself paid settles its own open due dates; a payment that certainly pays another
// document's bill settles it; any other sign of payment that names a bill asks the user ("looks
// paid", in `looks_paid_by`), unless the user kept that bill open for that document before. A
// settled row is dismissed with `paid_by` and the time of the pass in `paid_at`. A payment pays one
// bill, ever: once it paid another document's row it settles nothing more, and when it would pay
// bills of several documents alike (one account, one amount) it settles none and each looks paid. The deadline
// refresh and the dated-documents scan call these for every document they read, with the database
// lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "lifeadmin/dates/detected_date.h"
#include "lifeadmin/dates/document_record.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

struct UnpaidBillRow {
  int64_t id = 0;
  std::string path;
  std::string date;
  std::optional<std::string> reference;
  std::optional<std::string> party;
  std::optional<std::string> file_name;
  std::optional<std::string> amount;
  std::optional<std::string> details;  // the excerpt of its text, where its period is read
};

// The open bills as last read, kept for one refresh pass or scan: read again only after the
// connection changed a row since, so that a pass over many paying documents does not read them
// all each time.
struct OpenBillCache {
  int64_t changes_seen = -1;  // the connection's total changes when the rows were read
  std::vector<UnpaidBillRow> rows;
};

// Whether the document needs settle_bills_paid_by: it speaks of a payment.
bool may_settle(const DocumentRecord& record);

// Settles and asks as above for the document at `path`, and when the document is itself paid
// removes the due items from `items`, so that it adds no open bill. A settled row is never
// reopened here. The first database error ends the call; rows already updated stay.
Status settle_bills_paid_by(const Database& db, std::string_view path, const DocumentRecord& record,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills);

// After the document's dates are stored: its own open due rows look paid when a paid stamp or
// status refers to it without its being certainly paid.
Status ask_about_own_bills(const Database& db, std::string_view path, const DocumentRecord& record, const Clock& clock);

}  // namespace quorvel
