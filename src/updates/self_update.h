// The file side of replacing the running executable by a downloaded release: whether this copy
// may replace itself, the private temporary file beside it that receives the package, and the
// replacement itself. Called by install_update on a blocking worker; takes no application lock.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace quorvel {

// True when the executable's folder belongs to `user` and can be written: a copy the user put
// there (~/.local/bin) replaces itself; one the system's package manager put in place does not.
bool updates_itself(const std::filesystem::path& executable, uid_t user);

// A new file ".quorvel-update-XXXXXX" (mode 0600) in the executable's folder. Removed when the
// object ends unless it replaced the executable.
class PackageFile {
 public:
  static Result<PackageFile> create_beside(const std::filesystem::path& executable);
  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&&) = delete;
  ~PackageFile();

  int fd() const { return fd_.get(); }
  const std::filesystem::path& path() const { return path_; }
  Status append(std::string_view bytes);
  // Flushes the package to disk, makes it executable (0755), closes it and renames it over
  // `executable`.
  Status replace(const std::filesystem::path& executable);

 private:
  PackageFile(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  UniqueFd fd_;
  std::filesystem::path path_;  // empty once it replaced the executable
};

}  // namespace quorvel
