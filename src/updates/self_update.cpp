/*
 * Decides whether an executable may be replaced by its user and carries the replacement out. A
 * PackageFile is created beside the executable, filled by append and then renamed over it by
 * replace. Until that rename succeeds the old program stays untouched, and the destructor removes
 * the temporary file.
 */
#include "updates/self_update.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os_error.h"

namespace quorvel {
namespace {

// Reads errno, so it has to be called directly after the call that failed.
Error system_error(const std::string& what) { return wrap(what, os_error(errno, Place::target)); }

}  // namespace

bool updates_itself(const std::filesystem::path& executable, uid_t user) {
  if (executable.empty() || !executable.has_parent_path()) return false;
  // The folder is examined, not the file, because creating and renaming entries needs write access
  // to the folder.
  const std::filesystem::path folder = executable.parent_path();
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == user && ::access(folder.c_str(), W_OK) == 0;
}

Result<PackageFile> PackageFile::create_beside(const std::filesystem::path& executable) {
  // The same folder means the same file system, which rename requires. mkostemp writes the chosen
  // name back into `pattern`.
  std::string pattern = (executable.parent_path() / ".quorvel-update-XXXXXX").string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return system_error("couldn't create the download file");
  return PackageFile(UniqueFd(fd), pattern);
}

// Emptying the other path keeps the moved-from object from deleting the file.
PackageFile::PackageFile(PackageFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}

PackageFile::~PackageFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

Status PackageFile::append(std::string_view bytes) {
  if (!write_all(fd_.get(), bytes)) return system_error("couldn't write the download");
  return {};
}

Status PackageFile::replace(const std::filesystem::path& executable) {
  // Flushed before the rename, so that the program's name does not come to stand for data not yet
  // on disk.
  if (::fsync(fd_.get()) != 0) return system_error("couldn't write the download");
  if (::fchmod(fd_.get(), 0755) != 0) return system_error("couldn't make the download executable");
  // A program still open for writing cannot be started ("Text file busy"), and the restart comes next.
  fd_.reset();
  if (::rename(path_.c_str(), executable.c_str()) != 0) return system_error("couldn't replace the program");
  // The temporary name is gone, so the destructor has nothing to remove.
  path_.clear();
  // The new name is durable once the folder is flushed; a failure here loses nothing now.
  if (UniqueFd folder(::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.ok()) {
    (void)::fsync(folder.get());
  }
  return {};
}

}  // namespace quorvel
