// A temporary file that a fuzz target writes each input into, for readers that take a path;
// removed when the target ends. Header-only, so the recognition tool's targets can use it too.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::testing {

class ScratchFile {
 public:
  // `name` ends in "XXXXXX", which mkstemps fills in; `suffix` follows (an extension).
  explicit ScratchFile(std::string_view name, std::string_view suffix = "") {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + std::string(suffix);
    const int fd = ::mkstemps(pattern.data(), int(suffix.size()));
    if (fd < 0) __builtin_trap();
    ::close(fd);
    path_ = pattern;
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the file's bytes with `bytes`; answers its path.
  const std::filesystem::path& hold(std::string_view bytes) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    for (std::string_view rest = bytes; fd >= 0 && !rest.empty();) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n <= 0) __builtin_trap();
      rest.remove_prefix(size_t(n));
    }
    if (fd < 0 || ::close(fd) != 0) __builtin_trap();
    return path_;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace quorvel::testing
