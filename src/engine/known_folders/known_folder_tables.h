// The fixed name lists of the known-folder walk: where it starts, what it never enters, what
// marks a code project, which parents hold work folders, and which names are too generic to be a
// client or project.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

std::span<const std::string_view> known_folder_roots();
std::span<const std::string_view> folder_names_never_entered();
std::span<const std::string_view> project_marker_names();
std::span<const std::string_view> work_folder_parent_names();
std::span<const std::string_view> generic_work_folder_names();

}  // namespace quorvel
