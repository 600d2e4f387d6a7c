// The words screenshot tools begin their file names with, in the languages desktops are used in:
// GNOME's "Bildschirmfoto vom …", KDE Spectacle's "Снимок экрана_…", a macOS or Windows
// "スクリーンショット …" carried over. Pure; safe from any thread.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// The localised beginnings, lower case, one a language and tool (screenshot_name_table.cpp).
std::span<const std::string_view> localized_screenshot_names();

// True when the lower-cased file name stem begins with one of them as whole words: "_" counts as
// a space, and a Latin or Cyrillic beginning must not run on into a letter ("schermataX" is not
// one); a Chinese or Japanese one may run straight into the date ("截屏2025-12-01").
bool begins_with_localized_screenshot_name(std::string_view lower_stem);

}  // namespace quorvel
