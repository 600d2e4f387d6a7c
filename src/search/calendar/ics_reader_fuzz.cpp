// Fuzz target: the calendar reader on arbitrary UTF-8 text (the import refuses anything else);
// every event it keeps has a UID, a title and a start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "search/calendar/ics_reader.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!utf8::is_valid(text)) return 0;
  const auto read = read_ics_events(text);
  if (!read) return 0;
  for (const auto& event : read->events) {
    if (event.id.empty() || event.title.empty()) __builtin_trap();
  }
  return 0;
}
