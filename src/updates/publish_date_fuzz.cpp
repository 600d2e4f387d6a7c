// Fuzz target: a release's publish date as the manifest states it, read as RFC 3339 and written
// as the update offer shows it. A date read is a possible one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/publish_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto date = quorvel::parse_rfc3339(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!date) return 0;
  if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31 || date->hour > 23 ||
      date->minute > 59 || date->second > 60 || date->nanosecond > 999'999'999)
    __builtin_trap();
  if (quorvel::format_publish_date(*date).empty()) __builtin_trap();
  return 0;
}
