/*
 * Kills a forked child in the middle of its work, then helps a test look at the files left on
 * disk. The parent polls both the start condition and the child's state, so a child that ends
 * early doesn't hold it up.
 */
#include "support/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/temp_home.h"

namespace quorvel::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool run_and_kill(const std::function<int()>& work, const std::function<bool()>& started,
                  std::chrono::microseconds delay) {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers copied from the parent, which would otherwise
  // run or be written twice.
  if (child == 0) ::_exit(work());
  const auto give_up = std::chrono::steady_clock::now() + 60s;
  while (!started()) {
    if (::waitpid(child, nullptr, WNOHANG) == child) return false;
    if (std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::sleep_for(100us);
  }
  std::this_thread::sleep_for(delay);
  // Zero means the child was still running after the delay.
  const bool killed = ::waitpid(child, nullptr, WNOHANG) == 0;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return killed;
}

std::map<std::string, std::vector<fs::path>> files_by_content(const fs::path& root,
                                                              const std::map<std::string, std::string>& contents) {
  std::map<std::string, std::string> key_of;
  // When two keys have the same bytes, the later key in map order gets the files.
  for (const auto& [key, bytes] : contents) key_of[bytes] = key;
  std::map<std::string, std::vector<fs::path>> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    const auto key = key_of.find(read_text_file(entry.path()));
    if (key != key_of.end()) found[key->second].push_back(entry.path());
  }
  return found;
}

std::vector<fs::path> trash_records_without_items(const fs::path& trash) {
  std::vector<fs::path> orphans;
  std::error_code none;
  for (const auto& record : fs::directory_iterator(trash / "info", none)) {
    // The stem of "a.txt.trashinfo" is "a.txt", the item's name. symlink_status doesn't follow
    // links, so a trashed link with a missing target still counts as present.
    if (!fs::exists(fs::symlink_status(trash / "files" / record.path().stem()))) orphans.push_back(record.path());
  }
  return orphans;
}

}  // namespace quorvel::testing
