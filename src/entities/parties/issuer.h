// Names the issuer of a bill, invoice or receipt from the text above its bill-to marker: first a
// company written with a legal suffix ("Acme Traders Pvt Ltd"), else the first line that is not
// generic. The dated-document refresh and the counterparty finder call it. Pure; the suffix
// pattern is compiled once on first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entities/parties/bill_to.h"
#include "util/regex.h"

namespace quorvel {

// One to four capitalised words (group 1) followed by a legal suffix such as Pvt Ltd, LLC, GmbH.
const Regex& company_suffix_pattern();

// The first suffixed company above the marker whose cleaned name has a key, leading words such
// as "Tax Invoice" dropped; names whose key contains the own business's key, or is contained in
// it, are passed over when `own_key` is given.
std::optional<std::string> find_issuer_by_company_suffix(const BillToMatch& match,
                                                         std::optional<std::string_view> own_key);

// The document's issuer: the suffixed company, else the first non-generic line above the marker,
// cleaned; initials such as "S. K. Traders" glued together.
std::optional<std::string> guess_document_issuer(const BillToMatch& match);

}  // namespace quorvel
