// Handing the crash record of an earlier run to the interface, once: the take_crash command reads
// last-crash.txt and deletes it. Runs on the main thread; takes no lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// The record's whole text, and the file is deleted (a failed deletion is ignored). None, with
// nothing deleted, when there is no path yet, or the file is missing, unreadable or not UTF-8;
// none, with the file deleted, when it holds only white space.
std::optional<std::string> take_crash_record(const std::optional<std::filesystem::path>& path);

}  // namespace quorvel
