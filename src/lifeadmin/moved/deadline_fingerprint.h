// The content fingerprint of a dated document: the BLAKE3 digest of its first 64 MiB cut to 32
// hexadecimal characters, with its size. It recognises a document the user moved or renamed; the
// deadline refresh, the moved-document search and relinking compute it. Reads the file; takes no
// lock; safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/cloud_placeholders.h"

namespace quorvel {

struct FileFingerprint {
  std::string fingerprint;  // 32 lower-case hexadecimal characters
  uint64_t size = 0;

  bool operator==(const FileFingerprint&) const = default;
};

// None unless the path names a regular file (links followed) that is not a cloud-only
// placeholder (reading one would download it) and whose first 64 MiB can be read.
std::optional<FileFingerprint> deadline_file_fingerprint(const std::filesystem::path& path,
                                                         const CloudPlaceholders& placeholders);

}  // namespace quorvel
