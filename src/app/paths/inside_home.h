// Keeps a destination the user typed inside the home folder: "." and ".." are resolved by the
// text alone (the file system is not asked), so "~/../x" is caught before anything is created.
// Pure; safe from any thread.
#pragma once

#include <filesystem>
#include <optional>

namespace quorvel {

// The lexically normal form of `path` (no ".", "..", empty or trailing parts) when it is `home`
// itself or lies inside it; nothing for a relative path or one that leads outside.
std::optional<std::filesystem::path> normalized_inside_home(const std::filesystem::path& path,
                                                            const std::filesystem::path& home);

}  // namespace quorvel
