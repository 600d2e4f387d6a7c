#include "app/paths/inside_home.h"

#include <algorithm>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The lexically normal path without the empty last part a trailing slash leaves.
fs::path normal_form(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

}  // namespace

std::optional<fs::path> normalized_inside_home(const fs::path& path, const fs::path& home) {
  if (!path.is_absolute() || !home.is_absolute()) return std::nullopt;
  const fs::path normal = normal_form(path), base = normal_form(home);
  const auto [in_base, in_path] = std::mismatch(base.begin(), base.end(), normal.begin(), normal.end());
  if (in_base != base.end()) return std::nullopt;
  return normal;
}

}  // namespace quorvel
