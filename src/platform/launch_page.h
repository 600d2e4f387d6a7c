// The launch page: a small private HTML file that forwards the browser to the page's single-use
// launch address, so the browser is started with a file name instead of the address. A command
// line is readable by every local user (/proc/<pid>/cmdline); the file is readable by its owner
// only. Written by the headless shell on the main thread.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace quorvel {

// Writes (or rewrites) `folder`/launch.html, mode 0600, forwarding to `url`; answers its path or
// the system's error.
Result<std::filesystem::path> write_launch_page(const std::filesystem::path& folder, const std::string& url);

}  // namespace quorvel
