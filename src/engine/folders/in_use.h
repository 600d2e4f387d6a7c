// Whether another program is using an item right now: a process of this user has the file (or, for
// a folder, a file inside it) open, read from /proc, or an editor's lock or swap file stands beside
// it. The move gate asks this right before each move. Reads the file system only; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/plan/asking_reason.h"

namespace quorvel {

// open_for_writing when a process holds it open for writing, open_in_program when only for
// reading, editor_lock when an editor's lock or swap file names it; none when nothing uses it.
// This process's own descriptors do not count.
std::optional<AskingReason> in_use_now(const std::filesystem::path& item);

// The names of the lock and swap files editors keep beside a file they have open.
bool is_editor_lock_for(std::string_view lock_name, std::string_view file_name);

}  // namespace quorvel
