/*
 * Wraps the standard search so that a missing needle is an empty optional instead of npos, which
 * callers could mistake for a position.
 */
#include "understand/sniff/find_bytes.h"

namespace quorvel {

// A needle longer than the haystack is simply not found. The position counts from the start of the
// view passed in, so a caller searching a substr must add that start back.
std::optional<size_t> find_bytes(std::string_view haystack, std::string_view needle) {
  const size_t at = haystack.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

}  // namespace quorvel
