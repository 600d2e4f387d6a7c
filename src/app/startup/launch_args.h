// The command-line arguments Quorvel understands, anywhere in the list: --hidden (start without
// showing the main window) and --organize followed by paths. Every other argument is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The arguments after the first "--organize" that do not begin with "--"; nothing when there is
// no "--organize" or no such argument.
std::optional<std::vector<std::string>> organize_paths_from_args(const std::vector<std::string>& args);

// True when an argument is exactly "--hidden".
bool has_hidden_flag(const std::vector<std::string>& args);

}  // namespace quorvel
