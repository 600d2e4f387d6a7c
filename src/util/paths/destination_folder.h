// Where the program may send files (a correction's destination, a rule's folder, the archive
// folder, the image tools' output folder): inside the home folder, or on another drive mounted
// under one of the drive folders (/media, /mnt, /run/media) that the user can write to. Decided on
// the real path, links followed for the part that exists, so a link inside the home cannot lead
// files elsewhere; system places are refused. Reads the disk (links, devices, write permission);
// no lock; any thread.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {

inline constexpr std::string_view kFolderNotUsable =
    "That folder can't be used — choose one inside your home folder or on a drive you can write to";

// The places a destination may lie in. A drive counts when the folder is on another file system than
// system_root's; tests name folders of their own.
struct DestinationRoots {
  std::filesystem::path home;
  std::vector<std::filesystem::path> drive_folders{"/media", "/mnt", "/run/media"};
  std::filesystem::path system_root{"/"};
};

// The folder text "~"-expanded and normalised (normal_folder_path), as typed, when its real path
// lies inside the home folder's real path or on a drive the user can write to. Refusals (the
// caller's folder is wrong, nothing failed): kFolderHoldsNul, kFolderNotAbsolute, kFolderNotUsable.
Result<std::filesystem::path> destination_folder(std::string_view text, const DestinationRoots& roots);

}  // namespace quorvel
