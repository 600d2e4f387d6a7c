// Files in memory for the fuzz targets that drive a reader through file descriptors (the file text
// server's input and output). Header-only, so the recognition tool's targets can use it too.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace quorvel::testing {

// A file in memory holding `bytes`, read from its start.
inline UniqueFd memory_file(std::string_view bytes) {
  UniqueFd fd(memfd_create("fuzz-input", MFD_CLOEXEC));
  if (!fd.ok() || !write_all(fd.get(), bytes) || lseek(fd.get(), 0, SEEK_SET) != 0) __builtin_trap();
  return fd;
}

// Everything the file `fd` holds, from its start.
inline std::string everything_in(int fd) {
  std::string bytes;
  char buffer[65536];
  if (lseek(fd, 0, SEEK_SET) != 0) __builtin_trap();
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

}  // namespace quorvel::testing
