/*
 * Reads the start of a file into a string, checking the type on the open descriptor so that the
 * file checked is the file read.
 */
#include "util/file_prefix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/unique_fd.h"

namespace quorvel {
namespace {

constexpr uint64_t kGrowthStep = 65'536;

}  // namespace

std::optional<std::string> read_file_prefix(const std::filesystem::path& path, uint64_t limit) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // Sized by the file, not the limit, and grown if the file grows while it is read.
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(limit, static_cast<uint64_t>(info.st_size))), '\0');
  size_t filled = 0;
  while (filled < limit) {
    // A full buffer does not prove the end of the file, and a read of zero bytes would look like
    // it. With 10 bytes and a limit of 100, the buffer grows to 100 and the next read returns 0.
    if (filled == bytes.size()) bytes.resize(static_cast<size_t>(std::min<uint64_t>(limit, filled + kGrowthStep)));
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  // Drops the zero bytes that no read filled.
  bytes.resize(filled);
  return bytes;
}

}  // namespace quorvel
