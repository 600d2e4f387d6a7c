/*
 * Small text helpers without shared state: they flatten whitespace, fill templates and read or
 * compare written whole numbers.
 */
#include "lifeadmin/dates/text_pieces.h"

#include <algorithm>
#include <charconv>

namespace quorvel {

// Swaps one character for one space, so length and offsets stay those of the input; "\r\n" becomes
// two spaces.
std::string flatten_text(std::string_view text) {
  std::string flat(text);
  std::replace_if(flat.begin(), flat.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  return flat;
}

// Searches only the template, so a "{}" inside a value is not filled. Spare values are ignored and
// spare placeholders stay: "a{}b{}" with "1" gives "a1b{}".
std::string fill_placeholders(std::string_view pattern_template, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  size_t from = 0;
  for (size_t at = pattern_template.find("{}"); at != std::string_view::npos && value != values.end();
       at = pattern_template.find("{}", from)) {
    out.append(pattern_template.substr(from, at - from));
    out.append(*value++);
    from = at + 2;
  }
  out.append(pattern_template.substr(from));
  return out;
}

std::optional<uint64_t> read_ascii_number(std::string_view digits) {
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number above the uint64_t range gives no value instead of wrapping round.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "1,234.00" equals 1234, while "1,234.50" equals no whole number. With nothing before the point,
// as in ".00", the result is false.
bool written_number_equals(std::string_view written, uint64_t value) {
  std::string plain;
  std::copy_if(written.begin(), written.end(), std::back_inserter(plain), [](char c) { return c != ','; });
  const std::string_view number = plain;
  const size_t point = number.find('.');
  if (point != std::string_view::npos) {
    const std::string_view decimals = number.substr(point + 1);
    if (!std::all_of(decimals.begin(), decimals.end(), [](char c) { return c == '0'; })) return false;
  }
  const auto whole = read_ascii_number(number.substr(0, point));
  return whole && *whole == value;
}

}  // namespace quorvel
