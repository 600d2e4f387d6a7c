// Settles the bills a paid document belongs to: its own open due dates and the open due dates of
// other documents with the same reference, the same issuer and due date, or the same file-name
// key; each settled row is dismissed with `paid_by` and `paid_at`. The deadline refresh calls it
// for every document of a pass, with the database lock held.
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

// What ties a paid document to the bills it settles: its reference (without case or spaces), its
// issuer (lower case) with its due dates, and the key of its file name.
struct PaymentEvidence {
  std::optional<std::string> reference;
  std::optional<std::string> party;
  std::vector<std::string> due_dates;
  std::optional<std::string> name_key;

  bool settles(const UnpaidBillRow& row) const;
  bool operator==(const PaymentEvidence&) const = default;
};

// The evidence of the document at `path` with `text` and its detected `items`, or none when its
// text does not look paid. Pure.
std::optional<PaymentEvidence> payment_evidence(std::string_view path, std::string_view text,
                                                const std::vector<DetectedDate>& items);

// The open bills as last read, kept for one refresh pass: read again only after the connection
// changed a row since, so that a pass over many paid documents does not read them all each time.
struct OpenBillCache {
  int64_t changes_seen = -1;  // the connection's total changes when the rows were read
  std::vector<UnpaidBillRow> rows;
};

// For a paid document (its evidence): settles the rows as above (stamped with the clock's time)
// and removes the due items from `items`, so that a paid document adds no open bill. A settled
// row is never reopened. The first database error ends the call; rows already updated stay.
Status settle_bills_paid_by(const Database& db, std::string_view path, const PaymentEvidence& evidence,
                            std::vector<DetectedDate>& items, const Clock& clock, OpenBillCache& open_bills);

}  // namespace quorvel
