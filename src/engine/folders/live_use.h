// Signs that a folder or key is in live use, so that moving it would break something: Terminal
// history that names it, SSH configuration that points into it (uncommitted work in a repository
// is in git_changes.h). Read-only; never fail (what cannot be read counts as no match).
#pragma once

#include <filesystem>

namespace quorvel {

// True when a line of the user's shell histories names the path (absolute, home-relative or "~/…").
bool mentioned_in_shell_history(const std::filesystem::path& path, const std::filesystem::path& home);

// True when ~/.ssh/config, read as ssh reads it (ssh_config_files), names a file inside the path.
bool referenced_by_ssh_config(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace quorvel
