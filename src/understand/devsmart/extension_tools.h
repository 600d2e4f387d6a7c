// Which design application or programming language an extension belongs to; detection uses the
// answer as a reason and as the subfolder word. Pure.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// "psd" -> "Photoshop", "fig" -> "Figma" ...; none for anything else.
std::optional<std::string_view> design_app_for_extension(std::string_view extension);
// "rs" -> "Rust", "tsx" -> "TypeScript" ...; none for anything else.
std::optional<std::string_view> language_for_extension(std::string_view extension);

}  // namespace quorvel
