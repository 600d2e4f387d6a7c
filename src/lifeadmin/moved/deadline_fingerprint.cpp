/*
 * Turns a file into its fingerprint by ruling out unsuitable paths before any content is read,
 * then hashing a bounded prefix.
 */
#include "lifeadmin/moved/deadline_fingerprint.h"

#include <sys/stat.h>

#include "util/content_hash.h"

namespace quorvel {
namespace {

constexpr uint64_t kFingerprintBytes = 67'108'864;
constexpr size_t kFingerprintHexChars = 32;

}  // namespace

std::optional<FileFingerprint> deadline_file_fingerprint(const std::filesystem::path& path,
                                                         const CloudPlaceholders& placeholders) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || placeholders.is_placeholder(path)) {
    return std::nullopt;
  }
  auto digest = blake3_file_prefix_hex(path, kFingerprintBytes);
  if (!digest) return std::nullopt;
  // The size is that of the whole file, so two files that share their first 64 MiB can still
  // differ.
  return FileFingerprint{digest->substr(0, kFingerprintHexChars), static_cast<uint64_t>(info.st_size)};
}

}  // namespace quorvel
