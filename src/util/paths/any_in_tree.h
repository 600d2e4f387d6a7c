// A bounded search of a folder's tree, for the checks that look for one sign anywhere inside a
// folder the user may have filled with anything. Never fails; safe from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace quorvel {

using EntryTest = std::function<bool(const std::filesystem::directory_entry&)>;

// Whether `wanted` picks an entry of the tree (the folder itself not included), looked at depth
// first, at most `limit` entries; folders that cannot be read are passed over, links not followed,
// and the insides of a folder `closed` picks are not looked at.
bool any_in_tree(const std::filesystem::path& folder, size_t limit, const EntryTest& wanted, const EntryTest& closed);

}  // namespace quorvel
