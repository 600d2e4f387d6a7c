#include "engine/inspect/file_skip_reason.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/known_folders/known_folder_index.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 9> kInProgressExtensions = {
    "crdownload", "part", "partial", "download", "tmp", "opdownload", "icloud", "!ut", "aria2"};

bool is_hidden_name(const std::string& name) {
  return name.starts_with('.') || name.starts_with("~$") || name == "Icon\r";
}

template <typename List>
bool listed(const List& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

std::optional<std::string> file_skip_reason(const ProtectionMatcher& matcher, const std::filesystem::path& path,
                                            const struct stat& info, int64_t now) {
  const std::string name = file_name_text(path);
  if (name.empty()) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return "Shortcut / symbolic link";
  if (!S_ISREG(info.st_mode)) return "Folder or app bundle";
  if (is_hidden_name(name)) return "Hidden or system file";
  const std::string extension = split_file_name(name).extension;
  if (listed(kInProgressExtensions, extension)) return "Download or sync still in progress";
  if (listed(matcher.excluded_extensions, extension)) {
    return fmt::format("Excluded file type (.{})", extension);
  }
  if (protection_matcher_matches(matcher.never_touch, lower_case(name))) return "Matches a never-touch pattern";
  for (const auto& folder : matcher.protected_folders) {
    if (path_is_within(path, folder)) return "Inside a protected folder";
  }
  if (info.st_size == 0) return "Empty file (may still be writing)";
  const int64_t since = std::max<int64_t>(0, now - static_cast<int64_t>(info.st_mtim.tv_sec));
  if (static_cast<uint64_t>(since) < matcher.stability_secs) return "Changed moments ago — waiting for it to settle";
  return std::nullopt;
}

}  // namespace quorvel
