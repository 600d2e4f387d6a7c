// The application log, quorvel.log in the data folder: one line per message, prefixed with the
// local time. Background errors that nobody else sees end up here. Safe from any thread (each call
// opens, appends and closes the file; no lock).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// Sets the log file once; later calls are ignored. Before it is set, messages are dropped.
void set_log_path(const std::filesystem::path& path);

// The log file, or none before set_log_path.
std::optional<std::filesystem::path> app_log_path();

// Appends "%Y-%m-%d %H:%M:%S message\n"; a log over 1,000,000 bytes is started anew first.
// Never fails: an unwritable log loses the line.
void write_app_log(std::string_view message);

}  // namespace quorvel
