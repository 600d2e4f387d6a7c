#include "util/content_hash.h"

#include <blake3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/os_error.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

std::string to_hex(const uint8_t* digest, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = digits[digest[i] >> 4];
    out[2 * i + 1] = digits[digest[i] & 15];
  }
  return out;
}

std::string finish(blake3_hasher& hasher) {
  uint8_t digest[BLAKE3_OUT_LEN];
  blake3_hasher_finalize(&hasher, digest, BLAKE3_OUT_LEN);
  return to_hex(digest, BLAKE3_OUT_LEN);
}

// Reads go in chunks of 256 KiB; a smaller file gets a buffer just big enough to reach its end in
// one read (and stays clear of the allocator's per-call mmap for large blocks).
size_t read_buffer_size(const struct stat& info) {
  constexpr size_t kChunk = 256 * 1024;
  constexpr size_t kSmallest = 16 * 1024;
  if (info.st_size < 0) return kChunk;
  return std::clamp(static_cast<size_t>(info.st_size) + 1, kSmallest, kChunk);
}

}  // namespace

std::string blake3_hex(std::string_view bytes) {
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  blake3_hasher_update(&hasher, bytes.data(), bytes.size());
  return finish(hasher);
}

Result<std::string> blake3_file_hex(const std::filesystem::path& path) {
  return blake3_file_prefix_hex(path, UINT64_MAX);
}

Result<std::string> blake3_file_prefix_hex(const std::filesystem::path& path, uint64_t max_bytes) {
  // Opened without blocking and refused unless regular: a FIFO or device would never end.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.ok()) return os_error(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_error(errno);
  if (!S_ISREG(info.st_mode)) return fail(std::string(kNotARegularFile));
  blake3_hasher hasher;
  blake3_hasher_init(&hasher);
  std::vector<char> buffer(read_buffer_size(info));
  for (uint64_t left = max_bytes; left > 0;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), static_cast<size_t>(std::min<uint64_t>(buffer.size(), left)));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    blake3_hasher_update(&hasher, buffer.data(), static_cast<size_t>(n));
    left -= static_cast<uint64_t>(n);
  }
  return finish(hasher);
}

}  // namespace quorvel
