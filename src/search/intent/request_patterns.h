// The fixed patterns that recognise typed requests, matched against the normalised (lower-case)
// request text. Each is compiled once on first use and shared read-only by every thread.
#pragma once

#include "util/regex.h"

namespace quorvel {

const Regex& make_folder_pattern();
const Regex& goes_into_pattern();
// "put everything from northwind …": a standing rule, though it begins with an organise verb.
const Regex& standing_rule_pattern();
const Regex& organize_verb_pattern();
const Regex& where_did_pattern();
const Regex& find_pattern();

}  // namespace quorvel
