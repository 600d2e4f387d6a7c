#include "util/paths/real_path.h"

#include <cstdlib>
#include <memory>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

fs::path joined(const fs::path& folder, const fs::path& rest) {
  if (rest.empty() || rest == ".") return folder;
  return (folder / rest).lexically_normal();
}

// The longest leading part of path that is an entry of its own, links to nothing included.
fs::path existing_part(fs::path path) {
  std::error_code error;
  while (!fs::exists(fs::symlink_status(path, error)) && path.has_relative_path()) path = path.parent_path();
  return path;
}

}  // namespace

fs::path real_path_of(const fs::path& path) {
  if (!path.is_absolute()) return {};
  fs::path wanted = path.lexically_normal();
  for (int links = 0; links <= kMostLinks; ++links) {
    const fs::path existing = existing_part(wanted);
    const fs::path rest = wanted.lexically_relative(existing);
    std::error_code error;
    const fs::path real = fs::canonical(existing, error);
    if (!error) return joined(real, rest);
    // Only a link at its end keeps an existing entry from resolving: one to nothing, or a loop.
    const fs::path target = fs::read_symlink(existing, error);
    if (error) return {};
    wanted = joined(joined(existing.parent_path(), target), rest);
  }
  return {};
}

std::optional<std::filesystem::path> real_path(const std::filesystem::path& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::filesystem::path(real.get());
}

std::vector<std::filesystem::path> real_paths_of(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> reals;
  for (const std::filesystem::path& path : paths) {
    if (std::filesystem::path real = real_path_of(path); !real.empty()) reals.push_back(std::move(real));
  }
  return reals;
}

}  // namespace quorvel
