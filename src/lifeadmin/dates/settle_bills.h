// Settles the bills a paid document belongs to: its own open due dates and the open due dates of
// other documents whose reference it names, with its issuer and due date, or with its file-name
// key; each settled row is dismissed with `paid_by` and `paid_at`. The deadline refresh and the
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
};

// The open bills as last read, kept for one refresh pass or scan: read again only after the
// connection changed a row since, so that a pass over many paid documents does not read them all
// each time.
struct OpenBillCache {
  int64_t changes_seen = -1;  // the connection's total changes when the rows were read
  std::vector<UnpaidBillRow> rows;
};

// What ties a paid document to the bills it settles.
struct PaymentEvidence {
  std::vector<std::string> reference_keys;  // payment_references, each as reference_key
  std::optional<std::string> party;         // the issuer, lower-cased
  std::vector<std::string> due_dates;       // of its due items, "%Y-%m-%d"
  std::optional<std::string> name_key;      // bill_name_key of its file name
};

// A reference as references are compared: lower-cased, without spaces.
std::string reference_key(std::string_view reference);

// The evidence of the document at `path` with this text and these detected dates.
PaymentEvidence payment_evidence(std::string_view path, std::string_view text, const std::vector<DetectedDate>& items);

// Whether a paid document with this evidence settles the bill: the document names the bill's
// reference, or has its issuer and due date, or its file-name key. An account number settles a
// bill only while no bill of another document carries it too, since every bill of the account
// does. Reads the other bills' references only in that case.
Result<bool> evidence_settles(const Database& db, const PaymentEvidence& evidence, const UnpaidBillRow& bill);

// The evidence of the document, or none when its text does not look paid.
std::optional<PaymentEvidence> paid_document_evidence(std::string_view path, std::string_view text,
                                                      const std::vector<DetectedDate>& items);

// For a paid document (its evidence): settles the rows as above (stamped with the clock's time)
// and removes the due items from `items`, so that a paid document adds no open bill. A settled row
// is never reopened. A bill that was paid once and opened again keeps the time it was first
// marked paid, so settling it again is not news. The first database error ends the call; rows
// already updated stay.
Status settle_bills_paid_by(const Database& db, std::string_view path, const PaymentEvidence& evidence,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills);

}  // namespace quorvel
