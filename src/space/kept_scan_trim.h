// Keeping the kept scan true after items went to the Trash, without scanning again: their
// findings leave the lists and their sizes leave the tree. The caller holds the kept scan's lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "space/folder_node.h"
#include "space/storage_finding.h"

namespace quorvel {

// Removes every finding whose path equals `path`, keeping the order of the rest.
void drop_findings_for_path(std::vector<StorageFinding>& findings, const std::string& path);

// Lowers the totals on the way to the item (never below 0) and removes its node; an item inside a
// folder the tree did not keep lowers that folder's otherBytes (and otherCount for a folder item).
void subtract_from_folder_tree(FolderNode& root, const std::filesystem::path& relative, bool is_folder,
                               uint64_t bytes, uint64_t items);

}  // namespace quorvel
