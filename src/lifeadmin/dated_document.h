// DatedDocument: one dated obligation read from the `deadlines` table (a bill due, a renewal, an
// expiry or a warranty end) with the days left until its date, and DateKind, the kind of date.
// Plain data, shared by the tray, the summaries, the reminders and the life-admin views.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

enum class DateKind { expiry, renewal, warranty, due };

// "expiry", "renewal", "warranty", "due".
const char* date_kind_word(DateKind kind);
// Exactly "due", "warranty" or "renewal" give those kinds; any other text gives expiry.
DateKind parse_date_kind(std::string_view word);

struct DatedDocument {
  int64_t id = 0;
  std::string path;  // where the document was last known to be
  std::string name;  // its stored file name, else the last component of path
  DateKind kind = DateKind::expiry;
  std::string date;  // 'YYYY-MM-DD' as stored
  std::string what;  // what the date is about
  int64_t daysLeft = 0;  // whole days from today to date; negative once it has passed
  bool missing = false;  // nothing could be examined at path when the list was made
  std::optional<std::string> amount;
  bool done = false;  // paid, settled or dismissed
  std::optional<std::string> party;
  std::optional<std::string> reference;
  std::optional<std::string> paidBy;  // the name of the document that settled this one
  std::optional<std::string> details;
  // The name of a document that looks like it paid this bill, asked of the user until answered.
  std::optional<std::string> looksPaid;

  bool operator==(const DatedDocument&) const = default;
};

// The 15 fields under their own names, in order; kind as its word, absent values as null.
nlohmann::ordered_json dated_document_to_json(const DatedDocument& document);

}  // namespace quorvel
