// Whether the data folder was used before this start: its log holds a line other than the start
// lines every launch writes. Start-up asks it before it writes its own line, so that an emptied
// database is not taken for a new install. Pure reading of one file; any thread.
#pragma once

#include <filesystem>

namespace quorvel {

bool log_shows_earlier_use(const std::filesystem::path& log_path);

}  // namespace quorvel
