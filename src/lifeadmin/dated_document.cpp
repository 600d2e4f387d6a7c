/*
 * Converts a date kind to and from its word and writes a dated document as JSON.
 */
#include "lifeadmin/dated_document.h"

#include "util/json_or_null.h"

namespace quorvel {

const char* date_kind_word(DateKind kind) {
  switch (kind) {
    case DateKind::expiry: return "expiry";
    case DateKind::renewal: return "renewal";
    case DateKind::warranty: return "warranty";
    case DateKind::due: return "due";
  }
  // Reached only for a value outside the enumeration; it falls back to the same kind as
  // parse_date_kind does for an unknown word.
  return "expiry";
}

DateKind parse_date_kind(std::string_view word) {
  if (word == "due") return DateKind::due;
  if (word == "warranty") return DateKind::warranty;
  if (word == "renewal") return DateKind::renewal;
  return DateKind::expiry;
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys
// in the output.
nlohmann::ordered_json dated_document_to_json(const DatedDocument& d) {
  nlohmann::ordered_json json;
  json["id"] = d.id;
  json["path"] = d.path;
  json["name"] = d.name;
  json["kind"] = date_kind_word(d.kind);
  json["date"] = d.date;
  json["what"] = d.what;
  json["daysLeft"] = d.daysLeft;
  json["missing"] = d.missing;
  json["amount"] = json_or_null(d.amount);
  json["done"] = d.done;
  json["party"] = json_or_null(d.party);
  json["reference"] = json_or_null(d.reference);
  json["paidBy"] = json_or_null(d.paidBy);
  json["details"] = json_or_null(d.details);
  json["looksPaid"] = json_or_null(d.looksPaid);
  return json;
}

}  // namespace quorvel
