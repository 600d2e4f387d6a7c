// Where the user's own set-up lives under the home folder: the files and folders whose lines
// read_user_setup_names takes paths from.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const std::array<std::string_view, 34> kStartupFiles;
extern const std::array<std::string_view, 3> kHistoryFiles;
extern const std::array<std::string_view, 9> kStartupFolders;

}  // namespace quorvel
