#include "engine/folders/open_now.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/unique_fd.h"

namespace quorvel {
namespace {

// A program opening the file while the lease is held makes the kernel signal this process with
// SIGIO, whose default action ends it; the lease is let go at once anyway.
void ignore_lease_breaks() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGIO, SIG_IGN);
  });
}

// Whether a descriptor of this process other than `skip` refers to the file.
bool this_process_has_open(const struct stat& file, int skip) {
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return true;  // cannot tell: count it as ours
  bool found = false;
  while (const dirent* entry = ::readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == skip || fd == ::dirfd(fds)) continue;
    struct stat other {};
    if (::fstat(static_cast<int>(fd), &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

}  // namespace

OpenNow open_now(const std::filesystem::path& file) {
  ignore_lease_breaks();
  // Non-blocking: a FIFO is not waited for, nor a file another lease holder has.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!fd.ok()) return OpenNow::unknown;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return OpenNow::unknown;
  if (::fcntl(fd.get(), F_SETLEASE, F_WRLCK) == 0) {
    ::fcntl(fd.get(), F_SETLEASE, F_UNLCK);
    return OpenNow::closed;
  }
  // Any other error: leases are off (fs.leases-enable), not offered by this file system, or
  // refused to a user who does not own the file.
  if (errno != EAGAIN || this_process_has_open(info, fd.get())) return OpenNow::unknown;
  // A read lease is refused only while the file is open for writing.
  if (::fcntl(fd.get(), F_SETLEASE, F_RDLCK) != 0) return OpenNow::writing;
  ::fcntl(fd.get(), F_SETLEASE, F_UNLCK);
  return OpenNow::reading;
}

}  // namespace quorvel
