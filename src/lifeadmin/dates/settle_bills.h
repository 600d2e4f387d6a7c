// Settles the bills a paid document belongs to: its own open due dates and the open due dates of
// other documents whose evidence it names (see evidence_settles); each settled row is dismissed
// with `paid_by` and the time of the pass in `paid_at`. The deadline refresh and the
// dated-documents scan call it for every document they read, with the database lock held.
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
// connection changed a row since, so that a pass over many paid documents does not read them all
// each time.
struct OpenBillCache {
  int64_t changes_seen = -1;  // the connection's total changes when the rows were read
  std::vector<UnpaidBillRow> rows;
};

// What a paid document says about the bill it pays.
struct PaymentEvidence {
  std::vector<std::string> own_numbers;  // its invoice and bill numbers, each as reference_key
  std::vector<std::string> references;   // every number it names, each as reference_key
  std::optional<std::string> party;      // the issuer, lower-cased
  std::vector<std::string> due_dates;    // of its due items, "%Y-%m-%d"
  std::vector<std::string> amounts;      // of its due items and the amount it states
  std::vector<std::string> months;       // named_months of its text
  std::optional<std::string> name_key;   // bill_name_key of its file name
};

// A reference as references are compared: lower-cased, without spaces.
std::string reference_key(std::string_view reference);

// The evidence of the document at `path` with this text and these detected dates.
PaymentEvidence payment_evidence(std::string_view path, std::string_view text, const std::vector<DetectedDate>& items);

// Whether a paid document with this evidence settles the bill. A wrong "paid" hides a bill the
// user must pay, a wrong "open" costs a click, so only evidence that names this one bill counts:
// - the bill's own number (invoice or bill number);
// - nothing else when the two disagree: another own number, another number under the same label,
//   another amount, other due dates, other months;
// - then a number the bill carries that is not its own (account, customer, policy, reference ...)
//   together with its due date, its amount or its month;
// - or its issuer and due date;
// - or its file name less copy markers.
bool evidence_settles(const PaymentEvidence& evidence, const UnpaidBillRow& bill);

// The evidence of the document, or none when its text does not look paid.
std::optional<PaymentEvidence> paid_document_evidence(std::string_view path, std::string_view text,
                                                      const std::vector<DetectedDate>& items);

// For a paid document (its evidence): settles the rows as above, stamped with the clock's time,
// and removes the due items from `items`, so that a paid document adds no open bill. A settled row
// is never reopened here. The first database error ends the call; rows already updated stay.
Status settle_bills_paid_by(const Database& db, std::string_view path, const PaymentEvidence& evidence,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills);

}  // namespace quorvel
