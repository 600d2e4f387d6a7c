// Path comparisons, the folder-existence test and the destination check shared by the planning
// routes. Only `is_existing_folder` touches the disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// True when both name the same folder, compared component by component ("a/b/" equals "a/b").
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

// True when the path text equals the folder text or lies inside it, by whole components; a
// cheap form of path_is_within for the path lists of the learning context.
bool path_text_within(std::string_view path, std::string_view folder);

// True when a folder exists at the path (links followed); errors count as no folder.
bool is_existing_folder(const std::filesystem::path& path);

// A stored folder text ("~/Clients/Acme", "/home/me/Invoices") as a destination: "~" expanded
// against home, "." and ".." resolved and a trailing separator dropped; none when the result is
// not absolute, since a relative folder would land wherever the process happens to run.
std::optional<std::filesystem::path> usable_destination(std::string_view stored, const std::filesystem::path& home);

}  // namespace quorvel
