// The tray icon: a 44 by 44 monochrome image kept in the program, as the StatusNotifierItem's
// IconPixmap wants it (ARGB32, each pixel's bytes in network order). Pure data; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

inline constexpr int kTrayIconSize = 44;

// kTrayIconSize * kTrayIconSize pixels, row by row, four bytes each: alpha, red, green, blue.
std::vector<std::uint8_t> tray_icon_argb();

}  // namespace quorvel
