// What the organiser must never touch: never-touch name patterns, protected folders, excluded
// extensions, links, hidden and package folders. The matcher is built once per run from the
// settings; inspection, the walk, applying, the dated-document scan and the Trash checks use it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/name_reason.h"
#include "app/settings/settings.h"

namespace quorvel {

// Why a file or a folder is left alone, where both give the same reason.
inline constexpr std::string_view kLeftAloneShortcut = "Shortcut / symbolic link";
inline constexpr std::string_view kLeftAloneNeverTouch = "Matches a never-touch pattern";

struct ProtectionMatcher {
  std::vector<std::string> never_touch;  // lower-cased glob patterns
  std::vector<std::filesystem::path> protected_folders;
  std::vector<std::string> excluded_extensions;  // lower-cased, without leading dots
  uint64_t stability_secs = 0;
};

ProtectionMatcher build_protection_matcher(const Settings& settings, const std::filesystem::path& home);

// True when any never-touch pattern matches the (lower-cased) name.
bool protection_matcher_matches(const std::vector<std::string>& patterns, std::string_view lower_name);

// The folder's name with why it must be left alone and the reason's kind, or none. `mode` is the
// entry's own st_mode (links not followed).
std::optional<NameReason> folder_left_alone(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                            mode_t mode);

// The sentence alone of `folder_left_alone`.
std::optional<std::string> folder_protection_reason(const ProtectionMatcher& matcher,
                                                    const std::filesystem::path& path, mode_t mode);

// False for the home folder and its library folders (Documents, Pictures, Movies, Videos, Music,
// Library, Applications, and the user's documents, pictures, videos and music folders whatever the
// desktop names them); true for anything else.
bool is_not_standard_home_folder(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace quorvel
