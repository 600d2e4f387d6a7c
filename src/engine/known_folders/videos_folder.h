// The user's videos folder, where videos and screen recordings are filed: the XDG one, read as
// `xdg-user-dir VIDEOS` reads it. Reads one small file; callers that plan many files read it once
// (the learning context). Safe from any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvel {

// XDG_VIDEOS_DIR of <home>/.config/user-dirs.dirs ("$HOME/…" with the home put in, or an absolute
// path); <home>/Videos when the file or the line is missing, the value is of another form, or
// names the home itself (the folder switched off: videos are never filed loose in the home).
std::filesystem::path videos_folder(const std::filesystem::path& home);

// A folder of the home named as the default destinations name them ("Videos/Screen Recordings",
// "Documents/Finance"): under `videos` when it begins with "Videos", else (or when `videos` is
// empty, as in a context not built by build_learning_context) under the home.
std::filesystem::path home_place(const std::filesystem::path& home, const std::filesystem::path& videos,
                                 std::string_view relative);

}  // namespace quorvel
