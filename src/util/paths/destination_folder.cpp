#include "util/paths/destination_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "util/paths/real_path.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::optional<dev_t> device_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_dev;
}

// The deepest folder of the real path that exists: what a move would create its folders in.
fs::path existing_folder(fs::path real) {
  std::error_code error;
  while (!fs::exists(real, error) && real.has_relative_path()) real = real.parent_path();
  return real;
}

// Under a drive folder, on another file system than the system's (a folder of the system's own
// disk there is no drive), and writable for the user (a read-only mount is not).
bool is_on_writable_drive(const fs::path& real, const DestinationRoots& roots) {
  const bool under_drive_folder = std::ranges::any_of(roots.drive_folders, [&](const fs::path& folder) {
    const fs::path real_folder = real_path_of(folder);
    return !real_folder.empty() && is_inside_folder(real, real_folder);
  });
  if (!under_drive_folder) return false;
  const fs::path existing = existing_folder(real);
  const auto device = device_of(existing);
  const auto system_device = device_of(roots.system_root);
  return device && system_device && *device != *system_device && ::access(existing.c_str(), W_OK) == 0;
}

bool is_allowed_place(const fs::path& real, const DestinationRoots& roots) {
  if (real.empty()) return false;
  const fs::path real_home = real_path_of(roots.home);
  return (!real_home.empty() && is_inside_folder(real, real_home)) || is_on_writable_drive(real, roots);
}

}  // namespace

Result<fs::path> destination_folder(std::string_view text, const DestinationRoots& roots) {
  if (text.find('\0') != std::string_view::npos) return refusal(std::string(kFolderHoldsNul));
  fs::path folder = normal_folder_path(text, roots.home);
  if (!folder.is_absolute()) return refusal(std::string(kFolderNotAbsolute));
  if (!is_allowed_place(real_path_of(folder), roots)) return refusal(std::string(kFolderNotUsable));
  return folder;
}

}  // namespace quorvel
