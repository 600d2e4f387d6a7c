#include "understand/classify/screenshot_names.h"

#include <algorithm>
#include <string>

namespace quorvel {
namespace {

bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Chinese, Japanese and Korean names run into what follows: their last character is one of three
// UTF-8 bytes led by 0xE3-0xED (U+3000-U+DFFF).
bool ends_in_east_asian_character(std::string_view name) {
  if (name.size() < 3) return false;
  const auto lead = static_cast<unsigned char>(name[name.size() - 3]);
  return lead >= 0xE3 && lead <= 0xED;
}

bool begins_with_name(std::string_view stem, std::string_view name) {
  if (!stem.starts_with(name)) return false;
  if (stem.size() == name.size() || ends_in_east_asian_character(name)) return true;
  const auto next = static_cast<unsigned char>(stem[name.size()]);
  return !is_ascii_letter(next) && next < 0x80;
}

}  // namespace

bool begins_with_localized_screenshot_name(std::string_view lower_stem) {
  std::string stem(lower_stem);
  std::ranges::replace(stem, '_', ' ');
  return std::ranges::any_of(localized_screenshot_names(),
                             [&](std::string_view name) { return begins_with_name(stem, name); });
}

}  // namespace quorvel
