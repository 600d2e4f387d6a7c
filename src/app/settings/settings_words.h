// The words Mode, DateLayout and Theme are stored and exchanged as.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/settings/settings.h"

namespace quorvel {

std::string_view mode_word(Mode mode);
std::string_view date_layout_word(DateLayout layout);
std::string_view theme_word(Theme theme);
std::optional<Mode> mode_from_word(std::string_view word);
std::optional<DateLayout> date_layout_from_word(std::string_view word);
std::optional<Theme> theme_from_word(std::string_view word);
// "unknown variant `<word>`, expected one of `review`, `balanced`, `automatic`" (each with its own words).
std::string unknown_mode_text(std::string_view word);
std::string unknown_date_layout_text(std::string_view word);
std::string unknown_theme_text(std::string_view word);

}  // namespace quorvel
