/*
 * Trims and compares header text without copying it; a trimmed view still points into the caller's
 * text.
 */
#include "platform/bridge/header_text.h"

#include <algorithm>
#include <cctype>

namespace quorvel {

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool iequals(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of different length unequal; the casts are needed because
  // tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace quorvel
