#include "engine/place/bound_folders.h"

#include <fstream>
#include <sstream>

#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The kernel writes a space, tab, newline and backslash in a path as \ and three octal digits.
std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string digits = text.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The mount whose point holds `path` most closely.
const MountShown* mount_holding(const fs::path& path, const std::vector<MountShown>& mounts) {
  const MountShown* found = nullptr;
  for (const MountShown& mount : mounts) {
    if (!is_inside_folder(path, mount.point)) continue;
    if (!found || mount.point.native().size() >= found->point.native().size()) found = &mount;
  }
  return found;
}

// Another mount of the same file system that shows a folder holding `bound`'s, as closely as any.
const MountShown* mount_showing_more(const MountShown& bound, const std::vector<MountShown>& mounts) {
  const MountShown* found = nullptr;
  for (const MountShown& mount : mounts) {
    if (mount.device != bound.device || mount.root == bound.root || !is_inside_folder(bound.root, mount.root)) continue;
    if (!found || mount.root.native().size() > found->root.native().size()) found = &mount;
  }
  return found;
}

fs::path joined(fs::path base, const fs::path& relative) {
  if (relative != ".") base /= relative;
  return base;
}

}  // namespace

std::vector<MountShown> read_mounts() {
  std::vector<MountShown> mounts;
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (fields >> id >> parent >> device >> root >> point) {
      mounts.push_back({device, unescaped(root), unescaped(point)});
    }
  }
  return mounts;
}

fs::path bound_source(fs::path real, const std::vector<MountShown>& mounts) {
  for (int hop = 0; hop < 8; ++hop) {  // a source may be shown through another bind mount in turn
    const MountShown* at = mount_holding(real, mounts);
    if (!at || at->root == "/") return real;
    const MountShown* whole = mount_showing_more(*at, mounts);
    if (!whole) return real;
    real = joined(joined(whole->point, at->root.lexically_relative(whole->root)), real.lexically_relative(at->point));
  }
  return real;
}

}  // namespace quorvel
