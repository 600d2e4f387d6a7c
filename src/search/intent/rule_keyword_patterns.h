// The patterns that read inside a rule's keyword slot. Compiled once, shared read-only.
#pragma once

#include "util/regex.h"

namespace quorvel {

// A keyword that names what sort of files before whom or what they concern ("Invoices from
// Tidewater"): group "party" is the part after the first relation word.
const Regex& keyword_party_pattern();

// What joins several keywords: "and", "or", "&", "+" or a comma.
const Regex& keyword_join_pattern();

}  // namespace quorvel
