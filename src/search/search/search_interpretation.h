// Reading a typed search query: a time window of modification times, the categories and file
// kinds to filter on, the words left for the full-text index, and the labels telling the user how
// the text was read. Called by the search bodies once per search; pure (reads only the clock and
// the process's time zone), never fails, safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "understand/kinds/file_kind.h"

namespace quorvel {

struct SearchInterpretation {
  std::optional<int64_t> from;  // a file counts when modified at or after it
  std::optional<int64_t> to;    // a file counts when modified before it
  std::vector<std::string> terms;
  std::vector<std::string> categories;  // display words, each once, first-seen order
  std::vector<FileKind> kinds;          // each once, first-seen order
  std::vector<std::string> labels;
};

// Date phrases, then "last N days", then a month name (only without a window yet), then the
// words: filter words, stop words and one- or two-digit numbers are dropped, the rest are terms.
SearchInterpretation interpret_query(std::string_view query, const Clock& clock);

}  // namespace quorvel
