/*
 * Turns the user's settings into a matcher and decides from it, a path and its mode whether a
 * folder must be left alone and why. Patterns and extensions are lower-cased once when the matcher
 * is built, so names have to be lower-cased before they are compared. The check for standard home
 * folders stands apart and uses no settings.
 */
#include "engine/known_folders/protection.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/known_folders/known_folder_index.h"
#include "understand/kinds/package_extension.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"

namespace quorvel {

ProtectionMatcher build_protection_matcher(const Settings& settings, const std::filesystem::path& home) {
  ProtectionMatcher matcher;
  for (const auto& pattern : settings.neverTouch) matcher.never_touch.push_back(lower_case(pattern));
  for (const auto& folder : settings.protectedPaths) matcher.protected_folders.push_back(expand_home_path(folder, home));
  for (const auto& extension : settings.excludedExts) {
    // ".JPG" and "JPG" both become "jpg"; an entry of dots alone, or an empty one, becomes the
    // empty string.
    const auto start = extension.find_first_not_of('.');
    matcher.excluded_extensions.push_back(lower_case(start == std::string::npos ? "" : extension.substr(start)));
  }
  matcher.stability_secs = settings.stabilitySecs;
  return matcher;
}

bool protection_matcher_matches(const std::vector<std::string>& patterns, std::string_view lower_name) {
  // fnmatch needs a terminated string, which a view doesn't promise.
  const std::string name(lower_name);
  // No flags are passed, so `*` also matches a leading dot. A non-zero result, including a pattern
  // error, counts as no match.
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0; });
}

std::optional<NameReason> folder_left_alone(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                            mode_t mode) {
  const std::string name = file_name_text(path);
  auto left = [&](std::string reason, NameReason::Kind kind = NameReason::Kind::Listed) {
    return NameReason{name, std::move(reason), kind};
  };
  // The first rule that matches gives the reason, so the order matters: a link to a package is
  // reported as a shortcut, not as a package.
  if (S_ISLNK(mode)) return left(std::string(kLeftAloneShortcut));
  if (name.empty()) return std::nullopt;
  if (name.starts_with('.')) return left("Hidden or system folder", NameReason::Kind::Hidden);
  if (is_package_extension(name)) return left("App or package — never moved");
  if (protection_matcher_matches(matcher.never_touch, lower_case(name))) return left(std::string(kLeftAloneNeverTouch));
  for (const auto& folder : matcher.protected_folders) {
    // Checked both ways: with /a/b protected, /a/b/c lies inside it, and moving /a would carry it
    // along.
    if (path_is_within(path, folder) || path_is_within(folder, path)) return left("Protected folder (or contains one)");
  }
  return std::nullopt;
}

std::optional<std::string> folder_protection_reason(const ProtectionMatcher& matcher,
                                                    const std::filesystem::path& path, mode_t mode) {
  auto left = folder_left_alone(matcher, path, mode);
  if (!left) return std::nullopt;
  return std::move(left->reason);
}

bool is_not_standard_home_folder(const std::filesystem::path& path, const std::filesystem::path& home) {
  if (path == home) return false;
  // Only exact paths are refused, so Documents/Taxes gives true. These fixed names hold even where
  // the desktop uses other names, whose folders are looked up below.
  for (const char* standard : {"Documents", "Pictures", "Movies", "Videos", "Music", "Library", "Applications"}) {
    if (path == home / standard) return false;
  }
  const StandardFolders standard = read_standard_folders(home);
  for (StandardFolder library : {StandardFolder::Documents, StandardFolder::Pictures, StandardFolder::Videos,
                                 StandardFolder::Music}) {
    if (path == standard[library]) return false;
  }
  return true;
}

}  // namespace quorvel
