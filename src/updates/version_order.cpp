/*
 * Decides whether one version text is strictly later than another. Each text is parsed into three
 * numbers and a list of pre-release parts, and the two results are compared from the most
 * significant field down. A text that does not parse gives an error, not an order.
 */
#include "updates/version_order.h"

#include <charconv>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The parts in `pre` are views into the parsed text, which must outlive this value.
struct Version {
  std::uint64_t core[3] = {};
  std::vector<std::string_view> pre;  // empty for a release
};

// Keeps empty pieces, so "beta..1" gives "beta", "" and "1", and an empty text gives one empty
// piece; parse relies on this to refuse them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  // "0" is a number but "01" is not.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "4x", where parsing stops after the 4; a value beyond 64 bits sets the
  // error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Version> parse(std::string_view text) {
  // Cut before the dash is looked for, or the dash in "1.4.0+a-b" would start a pre-release.
  text = text.substr(0, text.find('+'));  // build metadata does not order
  Version version;
  const size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    version.pre = split(text.substr(dash + 1), '.');
    for (auto part : version.pre) {
      if (part.empty()) return std::nullopt;
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    auto value = number(core[i]);
    if (!value) return std::nullopt;
    version.core[i] = *value;
  }
  return version;
}

std::strong_ordering compare_pre_part(std::string_view a, std::string_view b) {
  const auto na = number(a), nb = number(b);
  // By value, so 10 comes after 9; as text it would come before.
  if (na && nb) return *na <=> *nb;
  if (na) return std::strong_ordering::less;
  if (nb) return std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  for (int i = 0; i < 3; ++i) {
    if (auto order = a.core[i] <=> b.core[i]; order != 0) return order;
  }
  // A release comes after its own pre-releases.
  if (a.pre.empty() != b.pre.empty()) return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  // The first differing part decides. When all shared parts are equal the longer list is later:
  // "beta.1" comes after "beta".
  for (size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
    if (auto order = compare_pre_part(a.pre[i], b.pre[i]); order != 0) return order;
  }
  return a.pre.size() <=> b.pre.size();
}

}  // namespace

Result<bool> is_newer_version(std::string_view offered, std::string_view current) {
  const auto a = parse(offered);
  if (!a) return fail("\"" + std::string(offered) + "\" is not a version");
  const auto b = parse(current);
  if (!b) return fail("\"" + std::string(current) + "\" is not a version");
  return compare(*a, *b) > 0;
}

}  // namespace quorvel
