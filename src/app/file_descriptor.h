// FileDescriptor: owns an open file descriptor and closes it when the scope ends, for code that
// reads and writes files through the system calls. Not shared between threads.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace quorvel {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes now and answers 0, or the errno of a failed close (where a late write error shows up).
  int close_now() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace quorvel
