/*
 * Takes the identity of an item from one lstat call and the resolved path of its parent folder. If
 * either cannot be had the answer is none, never a partly filled identity.
 */
#include "engine/fsops/source_identity.h"

#include <sys/stat.h>

#include "util/paths/real_path.h"

namespace quorvel {

namespace fs = std::filesystem;

std::optional<fs::path> real_parent_folder(const fs::path& item) { return real_path(item.parent_path()); }

std::optional<SourceIdentity> source_identity(const fs::path& item) {
  struct stat info {};
  if (::lstat(item.c_str(), &info) != 0) return std::nullopt;
  const auto parent = real_parent_folder(item);
  if (!parent) return std::nullopt;
  // The time is one count of nanoseconds: 2 seconds and 5 nanoseconds give 2,000,000,005.
  return SourceIdentity{parent->string(),
                        static_cast<int64_t>(info.st_dev),
                        static_cast<int64_t>(info.st_ino),
                        static_cast<int64_t>(info.st_size),
                        static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                        S_ISDIR(info.st_mode)};
}

}  // namespace quorvel
