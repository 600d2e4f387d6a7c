#include "support/open_file_holder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {

OpenFileHolder::OpenFileHolder(const std::filesystem::path& file, int flags) {
  if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    const int fd = ::open(file.c_str(), flags);
    char byte = fd >= 0 ? 'y' : 'n';
    (void)::write(ready_[1], &byte, 1);
    if (::read(go_[0], &byte, 1) == 1 && (flags & O_ACCMODE) != O_RDONLY) {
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
