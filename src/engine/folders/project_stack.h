// Which software stack a project folder belongs to ("Node.js", "Rust", …) and the workspace folder
// names that suit it, read from the marker files a project keeps at its top. Pure functions of
// the file system; never fail.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct ProjectStack {
  std::string label;
  std::vector<std::string> workspace_names;  // lower-case, in priority order
  bool operator==(const ProjectStack&) const = default;
};

// The stack of the folder itself or of one of its first three subfolders; none without markers.
std::optional<ProjectStack> detect_project_stack(const std::filesystem::path& folder);

// The stack named by a package.json's dependencies (Node.js when none is more specific).
ProjectStack package_json_stack(std::string_view text);

// The stack with this label and its workspace folder names.
ProjectStack project_stack(std::string_view label);

}  // namespace quorvel
