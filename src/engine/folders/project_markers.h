// The names that mark a folder as a code project when they sit directly inside it, in the order
// they are looked for (the first found is the folder's marker).
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

inline constexpr std::array<std::string_view, 14> kFolderProjectMarkers = {
    ".git",    "package.json", "Cargo.toml",    "go.mod",  "pyproject.toml", "setup.py",       "requirements.txt",
    "pom.xml", "build.gradle", "composer.json", "Gemfile", "Makefile",       "CMakeLists.txt", "pubspec.yaml"};

}  // namespace quorvel
