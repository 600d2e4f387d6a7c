// The name of a path as text, for the messages, records and rules that work with file names.
// Pure; safe from any thread.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// The last normal component of the path, converted with lossy UTF-8; empty when the path has
// none (the root, a path ending in ".."). A trailing separator or "." does not count.
std::string file_name_text(const std::filesystem::path& path);

}  // namespace quorvel
