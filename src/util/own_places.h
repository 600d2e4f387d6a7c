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

}  // namespace quorvel
