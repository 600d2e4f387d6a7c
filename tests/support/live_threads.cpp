/*
 * Reads thread names from /proc/self/task and polls them until the threads a test waits for are
 * gone. The calling thread is left out by its kernel id, so it never waits for itself.
 */
#include "support/live_threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/patience.h"

namespace quorvel::testing {
namespace {

// Gives an empty name when the file can't be read, as happens once the thread has ended.
std::string thread_name(const std::filesystem::path& task) {
  std::string name;
  std::getline(std::ifstream(task / "comm"), name);
  return name;
}

}  // namespace

std::string own_thread_name() { return thread_name("/proc/self/task/" + std::to_string(::syscall(SYS_gettid))); }

std::vector<std::string> other_thread_names() {
  const std::string own_id = std::to_string(::syscall(SYS_gettid));
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == own_id) continue;
    // A thread that ended between the listing and the read has no name left: it is gone.
    if (std::string name = thread_name(task.path()); !name.empty()) names.push_back(std::move(name));
  }
  return names;
}

bool wait_for_threads_to_end(const std::string& name, const std::string& what, bool or_unnamed_yet) {
  // Without or_unnamed_yet both names are the same, so the second comparison below matches nothing
  // more.
  const std::string own = or_unnamed_yet ? own_thread_name() : name;
  std::vector<std::string> left;
  const bool ended = wait_until([&] {
    // The condition can run many times; clearing first leaves only the threads of the last look
    // for the failure message.
    left.clear();
    for (auto& other : other_thread_names()) {
      if (other == name || other == own) left.push_back(std::move(other));
    }
    return left.empty();
  });
  if (!ended) {
    std::string names;
    for (const auto& thread : left) names += " \"" + thread + "\"";
    ADD_FAILURE() << what << " after a minute; threads left:" << names;
  }
  return ended;
}

}  // namespace quorvel::testing
