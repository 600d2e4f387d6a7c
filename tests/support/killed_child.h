// Killing a real child at a random moment of its work, for the crash-loop tests of the journalled
// file operations: the child runs one operation on its own database connection, the test kills it
// with SIGKILL shortly after its first file moved, then settles and checks what is left as
// start-up would. Also finds files again by their bytes wherever they went, and Trash records left
// without their items.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvel::testing {

// Forks; the child runs `work` and ends with _exit(`work`'s answer). The test waits until `started`
// says the first file moved (giving up after 60 s), waits `delay`, then kills the child. True when
// the kill came before the child ended.
bool run_and_kill(const std::function<int()>& work, const std::function<bool()>& started,
                  std::chrono::microseconds delay);

// Every regular file below `root` whose bytes are one of `contents`, by its key there; a key found
// twice has two paths.
std::map<std::string, std::vector<std::filesystem::path>> files_by_content(
    const std::filesystem::path& root, const std::map<std::string, std::string>& contents);

// The records in a freedesktop trash's "info" folder whose item is not in its "files" folder: what a
// move into the trash cut short must never leave behind.
std::vector<std::filesystem::path> trash_records_without_items(const std::filesystem::path& trash);

}  // namespace quorvel::testing
