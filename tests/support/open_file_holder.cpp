#include "support/open_file_holder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {

OpenFileHolder::OpenFileHolder(const std::filesystem::path& file, int flags, Keep keep) {
  if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0 && keep == Keep::argument) {
    // The shell says it is ready once it runs with the file as its $0, and ends when let go; it
    // knows the pipes as descriptors 3 and 4 (a shell names only single-digit ones).
    const int ready = ::fcntl(ready_[1], F_DUPFD, 20);
    const int go = ::fcntl(go_[0], F_DUPFD, 20);
    ::dup2(go, 3);
    ::dup2(ready, 4);
    ::execl("/bin/sh", "sh", "-c", "printf y >&4; head -c1 <&3 >/dev/null", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid_ == 0) {
    int fd = keep == Keep::working_folder ? (::chdir(file.c_str()) == 0 ? -2 : -1) : ::open(file.c_str(), flags);
    if (fd >= 0 && keep == Keep::mapping) {
      const int access = (flags & O_ACCMODE) == O_RDONLY ? PROT_READ : PROT_READ | PROT_WRITE;
      const bool mapped = ::mmap(nullptr, 1, access, MAP_SHARED, fd, 0) != MAP_FAILED;
      ::close(fd);
      fd = mapped ? -2 : -1;  // nothing more is written through a mapping
    }
    char byte = fd != -1 ? 'y' : 'n';
    (void)::write(ready_[1], &byte, 1);
    if (::read(go_[0], &byte, 1) == 1 && fd >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
      (void)::write(fd, " and the last words", 19);
    }
    ::_exit(0);
  }
  char byte = 0;
  pollfd wait{ready_[0], POLLIN, 0};
  opened_ = ::poll(&wait, 1, 60'000) == 1 && ::read(ready_[0], &byte, 1) == 1 && byte == 'y';
}

OpenFileHolder::~OpenFileHolder() {
  finish();
  for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

void OpenFileHolder::finish() {
  if (pid_ <= 0) return;
  (void)::write(go_[1], "g", 1);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace quorvel::testing
