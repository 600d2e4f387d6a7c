// The fixed texts of the model client: the preferred model-name prefixes (first wins), the system
// prompt of every chat call and the engine label.
// Process-wide constants.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 12> kPreferredModels;
extern const std::string_view kModelSystemPrompt;
// Followed directly by the model's name.
extern const std::string_view kEngineLabelPrefix;

}  // namespace quorvel
