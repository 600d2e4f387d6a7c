// Recognises folders a developer tool makes again (Rust "target", "node_modules", Python virtual
// environments) from the project files beside them. Called by the scan's walk, the idle-project
// rule and the move to the Trash's re-check. Reads the disk (links followed); no lock; never fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct RegenerableFolder {
  std::string title;   // "<project> · <folder>"
  std::string detail;  // how to get it back
};

// None when the folder is not one a tool makes again (or its name is not UTF-8).
std::optional<RegenerableFolder> detect_regenerable_folder(const std::filesystem::path& folder);

// Whether a folder of this name may be one a tool makes again: only then does
// detect_regenerable_folder look at the disk.
bool has_regenerable_name(std::string_view name);

}  // namespace quorvel
