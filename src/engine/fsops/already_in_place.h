// Whether an item already is where a move would put it: the same name in the same real folder,
// links on either side followed. Such a move would only rename the item onto itself and leave a
// record that undo cannot put back, so the organise run and applying leave the item alone.
// Reads the file system; no lock; any thread.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// True when `item` lies in `folder` (by real path) under the name it would get there for `name`
// (name_on_disk). A folder that does not exist holds nothing.
bool is_already_in_place(const std::filesystem::path& item, const std::filesystem::path& folder,
                         const std::string& name);

// True when `folder` is or lies in the item, by real paths (the item's own entry: a link moves
// alone): moving it there would take it into itself.
bool goes_into_itself(const std::filesystem::path& item, const std::filesystem::path& folder);

}  // namespace quorvel
