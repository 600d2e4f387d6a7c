// The places that hold this program's own files: what it keeps (the data folder with its database,
// log and crash record), where its running instance lives (the runtime folder with its socket and
// lock), its autostart entry, its file-manager actions and the executable that updates replace. The
// place rule keeps every organise pass and move out of them. Reads the environment as start-up
// does; no lock; any thread.
#pragma once

#include <filesystem>
#include <vector>

namespace quorvel {

// app_data_dir(); $XDG_RUNTIME_DIR when absolute (its quorvel folder included); the autostart
// entry of the home and the file-manager actions of the data home, from the code that writes them;
// this process's executable. Paths as named, links not yet followed.
std::vector<std::filesystem::path> own_places();

// The folders where the desktop's programs keep their settings, data, caches and state, as
// $XDG_CONFIG_HOME, $XDG_DATA_HOME (the Trash's folder too), $XDG_CACHE_HOME and $XDG_STATE_HOME
// name them when absolute: by default hidden in the home, but a variable may put one in a folder
// the user organises. Paths as named.
std::vector<std::filesystem::path> base_folders();

}  // namespace quorvel
