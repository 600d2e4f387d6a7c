// Real git repositories for tests, made with the git program under a throwaway identity.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::testing {

// Runs `git -C folder <arguments>` (the arguments as a shell would split them); the test fails if
// git does.
void git(const std::filesystem::path& folder, const std::string& arguments);

// A repository at `folder` with one committed README.md.
std::filesystem::path committed_repository(const std::filesystem::path& folder);

// The path in single quotes, for a command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace quorvel::testing
