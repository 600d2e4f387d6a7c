/*
 * Splits a name at its dots and, if it has three or more parts and starts with a listed prefix,
 * joins the useful parts into capitalised words; other names come back unchanged.
 */
#include "space/friendly_app_name.h"

#include <algorithm>
#include <vector>

#include "space/scan_tables.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool listed(std::span<const std::string_view> list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::vector<std::string_view> split_at_dots(std::string_view name) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = name.find('.', start);
    // At the last part `dot` is npos, and substr cuts the oversized count to what is left.
    parts.push_back(name.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Decodes a whole UTF-8 character, so an accented first letter isn't split. The caller skips empty
// parts.
std::string capitalised(std::string_view part) {
  size_t pos = 0;
  const char32_t first = utf8::decode_next(part, pos);
  std::string head;
  utf8::append(head, first);
  return upper_case(head) + std::string(part.substr(pos));
}

}  // namespace

std::string friendly_app_name(std::string_view name) {
  const auto parts = split_at_dots(name);
  if (parts.size() < 3 || !listed(reverse_domain_prefixes(), lower_case(parts[0]))) return std::string(name);
  std::vector<std::string> taken_lower;
  std::string words;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string lower = lower_case(parts[i]);
    if (parts[i].empty() || listed(app_name_filler_parts(), lower)) continue;
    if (std::find(taken_lower.begin(), taken_lower.end(), lower) != taken_lower.end()) continue;
    taken_lower.push_back(lower);
    if (!words.empty()) words += ' ';
    words += capitalised(parts[i]);
  }
  // When each part was filler or empty, the full name is better than an empty title.
  return words.empty() ? std::string(name) : words;
}

}  // namespace quorvel
