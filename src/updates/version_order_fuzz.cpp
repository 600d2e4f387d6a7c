// Fuzz target: the order of two release versions, the offered one and the running one, given as
// the bytes before and after the first line break. The order is strict: no version is newer than
// itself, and of two versions at most one is newer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/version_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\n');
  const std::string_view offered = bytes.substr(0, split);
  const std::string_view current = split == bytes.npos ? bytes : bytes.substr(split + 1);
  const auto newer = quorvel::is_newer_version(offered, current);
  const auto older = quorvel::is_newer_version(current, offered);
  if (newer && older && *newer && *older) __builtin_trap();
  const auto itself = quorvel::is_newer_version(offered, offered);
  if (itself && *itself) __builtin_trap();
  return 0;
}
