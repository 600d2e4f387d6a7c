// The names that mark a folder as a code project when they sit directly inside it, in the order
// they are looked for (the first found is the folder's marker), and the look for them. The look
// reads the file system; no lock; any thread.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

inline constexpr std::array<std::string_view, 14> kFolderProjectMarkers = {
    ".git",    "package.json", "Cargo.toml",    "go.mod",  "pyproject.toml", "setup.py",       "requirements.txt",
    "pom.xml", "build.gradle", "composer.json", "Gemfile", "Makefile",       "CMakeLists.txt", "pubspec.yaml"};

// The first marker present directly inside the folder (a link named like one counts); none when
// the folder holds none or cannot be read.
std::optional<std::string_view> first_project_marker(const std::filesystem::path& folder);

}  // namespace quorvel
