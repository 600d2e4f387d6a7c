/*
 * Decides whether a file must be left alone by running tests in a fixed order, where the first
 * that applies gives the sentence. Tests on the entry's type, name and place come before those on
 * its size and age, so a lasting reason is shown rather than a passing one. Extensions and names
 * are compared with lists prepared in the matcher, and file_skip_reason reduces the same answer to
 * its sentence.
 */
#include "engine/inspect/file_skip_reason.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "engine/known_folders/known_folder_index.h"
#include "engine/known_folders/protection.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Browsers, torrent clients (qBittorrent, uTorrent, BitComet), download managers (DownThemAll,
// Free Download Manager), WinSCP and yt-dlp.
constexpr std::array<std::string_view, 17> kInProgressExtensions = {
    "crdownload", "part", "partial", "download", "tmp",     "opdownload", "icloud",     "!ut", "aria2",
    "!qb",        "bc!",  "ytdl",    "xltd",     "jc!",     "dtapart",    "fdmdownload", "filepart"};
// Control files a downloader keeps beside a file it is still writing ("film.mp4.aria2").
constexpr std::array<std::string_view, 5> kControlFileSuffixes = {".aria2", ".part", ".ytdl", ".crdownload", ".!qB"};

bool is_hidden_name(const std::string& name) {
  // Office puts "~$" before the name of its owner files, and macOS keeps a folder's custom icon in
  // a file whose name ends in a carriage return.
  return name.starts_with('.') || name.starts_with("~$") || name == "Icon\r";
}

template <typename List>
bool listed(const List& list, std::string_view word) {
  // The comparison is exact, so list entries and word must already share the same case and have no
  // leading dot.
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool has_control_file_beside(const std::filesystem::path& path, const FolderNames* names) {
  return std::ranges::any_of(kControlFileSuffixes, [&](std::string_view suffix) {
    // The suffix is added to the whole name and does not replace the extension: "film.mp4" is held
    // back by "film.mp4.aria2", not by "film.aria2".
    return has_entry(path.string() + std::string(suffix), names);
  });
}

}  // namespace

// Compares whole seconds, and a time equal to `now` is not ahead.
bool modified_in_future(const struct stat& info, int64_t now) { return int64_t(info.st_mtim.tv_sec) > now; }

std::optional<NameReason> file_left_alone(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                          const struct stat& info, int64_t now, int64_t first_seen,
                                          const FolderNames* names) {
  const std::string name = file_name_text(path);
  auto left = [&](std::string reason, NameReason::Kind kind = NameReason::Kind::Listed) {
    return NameReason{name, std::move(reason), kind};
  };
  if (name.empty()) return std::nullopt;
  // Links need their own test first, because a link is not a regular file either and would get the
  // folder sentence below.
  if (S_ISLNK(info.st_mode)) return left(std::string(kLeftAloneShortcut));
  if (!S_ISREG(info.st_mode)) return left("Folder or app bundle");
  if (is_hidden_name(name)) return left("Hidden or system file", NameReason::Kind::Hidden);
  const std::string extension = split_file_name(name).extension;
  // Catches both the unfinished file itself and a finished-looking name whose control file is
  // still there.
  if (listed(kInProgressExtensions, extension) || has_control_file_beside(path, names)) {
    return left("Download or sync still in progress");
  }
  if (listed(matcher.excluded_extensions, extension)) {
    return left(fmt::format("Excluded file type (.{})", extension));
  }
  // The name is lower-cased here, so the patterns have to be in lower case to match.
  if (protection_matcher_matches(matcher.never_touch, lower_case(name))) return left(std::string(kLeftAloneNeverTouch));
  for (const auto& folder : matcher.protected_folders) {
    if (path_is_within(path, folder)) return left("Inside a protected folder");
  }
  if (info.st_size == 0) return left("Empty file (may still be writing)");
  // With now 1000, a modification time of 1500 and first seen 990, the file has waited 10 seconds.
  // Counting from 1500 would hold it back until the clock had passed that time.
  const int64_t changed = modified_in_future(info, now) ? first_seen : int64_t(info.st_mtim.tv_sec);
  // First seen may itself be later than now. Without the floor of 0, the negative difference would
  // become a huge number in the unsigned comparison and the file would pass as settled.
  const int64_t since = std::max<int64_t>(0, now - changed);
  // A file that has waited exactly stability_secs is ready, and a setting of 0 never holds one
  // back.
  if (static_cast<uint64_t>(since) < matcher.stability_secs) return left("Changed moments ago — waiting for it to settle");
  return std::nullopt;
}

std::optional<std::string> file_skip_reason(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                            const struct stat& info, int64_t now, int64_t first_seen) {
  auto left = file_left_alone(matcher, path, info, now, first_seen);
  if (!left) return std::nullopt;
  return std::move(left->reason);
}

}  // namespace quorvel
