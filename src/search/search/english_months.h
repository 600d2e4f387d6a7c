// English month names for labels shown to the user, independent of the C library's locale.
// Process-wide constants.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

// January first.
extern const std::array<std::string_view, 12> kEnglishMonthNames;
// "Jan" first.
extern const std::array<std::string_view, 12> kEnglishMonthAbbreviations;

}  // namespace quorvel
