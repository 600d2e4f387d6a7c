// KnownTexts: texts read from files before, by the BLAKE3 of the file's content (lower-case hex).
// An organise run given them takes a file's text from here instead of reading it again, which for a
// scan or a picture means seconds of text recognition; the demo keeps the texts of its samples
// from one reset to the next. Read-only while a run uses it, so any inspection thread may read it.
#pragma once

#include <string>
#include <unordered_map>

namespace quorvel {

using KnownTexts = std::unordered_map<std::string, std::string>;

}  // namespace quorvel
