// Reads a document's text once into its DocumentRecord (document_record.h), and an open bill's
// stored row into the BillFacts the settling rules compare it with. Every pattern of paid marking
// is applied here and nowhere else. Pure; patterns are compiled once on first use, so any thread
// may call.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lifeadmin/dates/detected_date.h"
#include "lifeadmin/dates/document_record.h"
#include "lifeadmin/dates/settling_rules.h"
#include "platform/clock.h"

namespace quorvel {

// The record of the document at `path` with this text and the dates the detector read from it.
DocumentRecord read_document_record(std::string_view path, std::string_view text,
                                    const std::vector<DetectedDate>& items, const Clock& clock);

// An amount as written ("£1,234.56", "CHF 1'234.50", "4 450,00 SEK", "₹1,50,000"); none without
// a number.
std::optional<Money> read_money(std::string_view written);

// A stored reference ("Invoice No. INV-1") as the record holds references.
LabelledReference labelled_reference(std::string_view reference);

// What an open bill's row holds, read as the rules compare it.
struct StoredBillFields {
  std::optional<std::string> reference;
  std::optional<std::string> amount;
  std::string date;
  std::optional<std::string> party;
  std::string file_name;  // its stored file name, else the last component of its path
  std::optional<std::string> details;
};
BillFacts bill_facts(const StoredBillFields& fields);

}  // namespace quorvel
