// The pattern that reads a rule sentence ("Anything related to Acme goes inside my Clients/Acme
// folder"): group 1 is the keyword, group 2 the destination. Compiled once, shared read-only.
#pragma once

#include "util/regex.h"

namespace quorvel {

const Regex& rule_sentence_pattern();

// A keyword that names what sort of files before whom or what they concern ("Invoices from
// Tidewater"): group "party" is the part after the first relation word.
const Regex& keyword_party_pattern();

}  // namespace quorvel
