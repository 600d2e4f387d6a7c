// Folder names no document search enters, one a line.
#include <algorithm>
#include <array>

#include "lifeadmin/moved/moved_documents.h"
#include "understand/kinds/package_extension.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Entries must be lower case, since the lookup lowers the folder name before comparing; an entry
// with a capital would match nothing.
constexpr std::array<std::string_view, 10> kSkippedFolderNames = {
    "dist",
    "venv",
    "build",
    "vendor",
    "target",
    "library",
    "appdata",
    "__pycache__",
    "node_modules",
    "$recycle.bin",
};

}  // namespace

bool is_skipped_folder_name(std::string_view name) {
  if (name.starts_with('.') || is_package_extension(name)) return true;
  // The whole name has to match: "Node_Modules" is skipped, while "builds" is still entered.
  const std::string lower = lower_case(name);
  return std::find(kSkippedFolderNames.begin(), kSkippedFolderNames.end(), lower) != kSkippedFolderNames.end();
}

}  // namespace quorvel
