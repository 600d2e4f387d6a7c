// Where a folder reached through a bind mount really lies. A bind mount shows a folder of one place
// at another (an administrator's `mount --bind /etc ~/Downloads/etc`, or a FUSE bind) without a
// link to follow, so the real path alone would judge /etc's files as the home's. Read from
// /proc/self/mountinfo; pure otherwise; no lock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// One mount: its file system (major:minor), the folder of that file system it shows, and where.
struct MountShown {
  std::string device;
  std::filesystem::path root;
  std::filesystem::path point;
};

// This process's mounts; none when they cannot be read.
std::vector<MountShown> read_mounts();

// The path `real` (a real path) names, where the file system shows it at its own root: under a
// mount that shows one of a file system's folders, the same folder where a mount of that file
// system's whole (or of a folder holding it) shows it. A file system not shown whole anywhere (a
// btrfs subvolume) leaves the path as it is.
std::filesystem::path bound_source(std::filesystem::path real, const std::vector<MountShown>& mounts);

}  // namespace quorvel
