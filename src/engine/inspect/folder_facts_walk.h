// One walk over a folder handled as a single item: its project marker, file count and bytes,
// files per extension and per kind, newest change, and whether a download is still running inside.
#pragma once

#include <filesystem>

#include "engine/folders/folder_facts.h"

namespace quorvel {

// Looks at no more than 20,000 entries; hidden names are ignored and packages are not entered.
FolderFacts gather_folder_facts(const std::filesystem::path& folder);

}  // namespace quorvel
