// The fixed patterns that recognise typed requests, matched against the normalised (lower-case)
// request text. Each is compiled once on first use and shared read-only by every thread.
#pragma once

#include "util/regex.h"

namespace quorvel {

const Regex& make_folder_pattern();
// A word that leads to where files go: "into", "to", "inside", "under" or an arrow.
const Regex& destination_word_pattern();
// A folder text that names no place but the files' own ("the right folders", "their places",
// "order"); matched against the typed text, in any letter case.
const Regex& own_places_pattern();
const Regex& organize_verb_pattern();
const Regex& where_did_pattern();
const Regex& find_pattern();

}  // namespace quorvel
