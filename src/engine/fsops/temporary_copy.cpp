/*
 * Copies a regular file under a fresh hidden name and compares the result with its source.
 * copy_to_temporary opens both ends, and copy_file fills the new file, then sets its mode,
 * attributes and times, and flushes it to disk. A failed copy is unlinked before its error is
 * returned, while a finished one belongs to the caller, who must rename or remove it.
 * copy_matches_source is a separate step that reads both files again by path.
 */
#include "engine/fsops/temporary_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/fsops/identical_files.h"
#include "platform/os_error.h"
#include "platform/unique_fd.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Size of the read buffer; copy_file_range is asked for 16 times as much, 4 MiB, per call.
constexpr size_t kChunkBytes = 256 * 1024;

Status copy_by_reading(int in, int out) {
  std::vector<char> buffer(kChunkBytes);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    // write may accept less than it was given: if it takes 100 of 300 bytes, the next call starts
    // at byte 100 with 200 left.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return os_error(errno);
      }
      done += put;
    }
  }
}

// Clone, else in-kernel copy, else plain reads and writes.
Status copy_contents(int in, int out) {
  if (::ioctl(out, FICLONE, in) == 0) return {};
  bool copied_any = false;
  for (;;) {
    // Null offsets make the call use and advance the position of each descriptor, so every round
    // goes on where the last one ended.
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunkBytes * 16, 0);
    if (n > 0) {
      copied_any = true;
      continue;
    }
    if (n == 0) return {};
    if (errno == EINTR) continue;
    const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL;
    // Plain reading may take over only while nothing has been copied, when both positions are
    // still at the start. After that an error is final.
    if (copied_any || !unsupported) return os_error(errno);
    return copy_by_reading(in, out);
  }
}

// Best effort: a target that refuses an attribute (another namespace, no support) still gets the data.
void copy_extended_attributes(int in, int out) {
  const ssize_t list_size = ::flistxattr(in, nullptr, 0);
  if (list_size <= 0) return;
  std::string names(static_cast<size_t>(list_size), '\0');
  const ssize_t got = ::flistxattr(in, names.data(), names.size());
  if (got <= 0) return;
  names.resize(static_cast<size_t>(got));
  for (size_t start = 0; start < names.size();) {
    const std::string name(names.c_str() + start);
    // The list holds names that each end in a zero byte. For "user.a" followed by "user.b", the
    // first has 6 characters, so the second starts at 7.
    start += name.size() + 1;
    const ssize_t value_size = ::fgetxattr(in, name.c_str(), nullptr, 0);
    if (value_size < 0) continue;
    std::string value(static_cast<size_t>(value_size), '\0');
    const ssize_t read = ::fgetxattr(in, name.c_str(), value.data(), value.size());
    // A value that grew after its size was asked for no longer fits and is skipped.
    if (read < 0) continue;
    (void)::fsetxattr(out, name.c_str(), value.data(), static_cast<size_t>(read), 0);
  }
}

Status copy_file(int in, const struct stat& source, int out) {
  if (auto copied = copy_contents(in, out); !copied) return copied;
  // The mask drops the file-type bits, so 0100640 becomes 0640. Unlike the mode given to open,
  // this one is not cut by the umask.
  if (::fchmod(out, source.st_mode & 07777) != 0) return os_error(errno, Place::target);
  copy_extended_attributes(in, out);
  // Set after the content, because writing would change the modification time again.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  (void)::futimens(out, times);  // the time is a courtesy; the data is what counts
  if (::fsync(out) != 0) return os_error(errno, Place::target);
  return {};
}

}  // namespace

fs::path temporary_copy_path(const fs::path& folder) {
  // Lies in the target folder itself, so that a link or rename to the final name stays within one
  // file system.
  return (folder.empty() ? fs::path(".") : folder) / (".quorvel-" + new_uuid_v4() + ".partial");
}

Result<fs::path> copy_to_temporary(const fs::path& src, const fs::path& folder) {
  // No link is followed and nothing but a regular file is read (a FIFO would block forever).
  UniqueFd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!in.ok()) return os_error(errno);
  struct stat source {};
  if (::fstat(in.get(), &source) != 0) return os_error(errno);
  // Tested on the open descriptor, so the file examined is the very one that is read, even if the
  // path changes meanwhile.
  if (!S_ISREG(source.st_mode)) return fail("Only regular files can be copied to another drive");
  const fs::path tmp = temporary_copy_path(folder);
  // O_EXCL refuses a name that already exists, and 0600 keeps the content private to the owner
  // until the source's mode is set.
  UniqueFd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out.ok()) return os_error(errno, Place::target);
  Status written = copy_file(in.get(), source, out.get());
  // Some file systems report a failed write only at close, so its result decides as well.
  const int close_error = out.close_now();
  if (written && close_error == 0) return tmp;
  ::unlink(tmp.c_str());
  return written ? os_error(close_error, Place::target) : written.error();
}

bool copy_matches_source(const fs::path& src, const fs::path& copy) {
  const auto source_hash = hash_file_blake3_hex(src);
  const auto copy_hash = hash_file_blake3_hex(copy);
  // A file that cannot be hashed counts as no match, so in a move the source is kept.
  return source_hash && copy_hash && *source_hash == *copy_hash;
}

}  // namespace quorvel
