// Signs that a folder or key is in live use, so that moving it would break something: uncommitted
// work in a repository, Terminal history that names it, SSH configuration that points into it.
// Read-only; never fail (what cannot be read counts as no match, except git, see below).
#pragma once

#include <filesystem>

namespace quorvel {

// True unless the folder holds no ".git", or its repository status was read and is clean. The
// status is read with libgit2, which runs nothing that the repository's own configuration names.
bool has_uncommitted_git_changes(const std::filesystem::path& folder);

// True when a line of the user's shell histories names the path (absolute, home-relative or "~/…").
bool mentioned_in_shell_history(const std::filesystem::path& path, const std::filesystem::path& home);

// True when ~/.ssh/config, read as ssh reads it (ssh_config_files), names a file inside the path.
bool referenced_by_ssh_config(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace quorvel
