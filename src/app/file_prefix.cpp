/*
 * Opens the path once and checks the type on the open descriptor, so the file that was checked is
 * the one that is read.
 */
#include "app/file_prefix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel {

std::optional<std::string> read_file_prefix(const std::filesystem::path& path, size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> out;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    std::string bytes(max_bytes, '\0');
    size_t filled = 0;
    bool failed = false;
    // One read may deliver less than asked, so it repeats until the limit or the end: a 10-byte
    // file with a limit of 64 gives 10 bytes.
    while (filled < max_bytes) {
      const ssize_t n = ::read(fd, bytes.data() + filled, max_bytes - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed = true;
      if (n <= 0) break;
      filled += static_cast<size_t>(n);
    }
    if (!failed) {
      bytes.resize(filled);
      out = std::move(bytes);
    }
  }
  ::close(fd);
  return out;
}

}  // namespace quorvel
