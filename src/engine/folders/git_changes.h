// Whether a folder holds uncommitted work in git, read with libgit2, which runs nothing that the
// repository's own configuration names. Read-only; what cannot be read counts as changes.
#pragma once

#include <filesystem>

namespace quorvel {

// True unless the folder holds no ".git", or its repository status, and that of every submodule
// checked out inside it, was read and is clean.
bool has_uncommitted_git_changes(const std::filesystem::path& folder);

}  // namespace quorvel
