// The pattern that reads a rule sentence ("Anything related to Acme goes inside my Clients/Acme
// folder"): group 1 is the keyword, group 2 the destination. Compiled once, shared read-only.
#pragma once

#include "util/regex.h"

namespace quorvel {

const Regex& rule_sentence_pattern();

}  // namespace quorvel
