// Folder texts the user gives for places files go (a correction's destination, a rule's folder, the
// archive folder): "~" expanded and normalised by text, so that "~/../../srv" or "a/./b/" mean what
// they say. No disk access; any thread. Where such a folder may lie is place_rule.h's.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kFolderNotAbsolute =
    "Choose a full folder path for the destination (starting with / or ~/)";
inline constexpr std::string_view kFolderHoldsNul = "A folder path can't contain a NUL character";

// "~" and "~/…" expanded against home, "." and ".." resolved by text, a trailing separator dropped.
std::filesystem::path normal_folder_path(std::string_view text, const std::filesystem::path& home);

// True when the normalised path is the folder or lies below it, by whole components.
bool is_inside_folder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace quorvel
