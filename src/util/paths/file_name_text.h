// A path and its name as text, for the messages, records and rules that work with file names.
// Pure; safe from any thread.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// The last normal component of the path, converted with lossy UTF-8; empty when the path has
// none (the root, a path ending in ".."). A trailing separator or "." does not count.
std::string file_name_text(const std::filesystem::path& path);

// The whole path converted with lossy UTF-8 (a name that is not valid UTF-8 is stored and shown
// with U+FFFD in place of its broken bytes).
std::string path_text(const std::filesystem::path& path);

}  // namespace quorvel
