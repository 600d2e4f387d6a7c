#include "engine/folders/relied_on.h"

#include <algorithm>
#include <array>

#include "engine/folders/app_library_markers.h"
#include "engine/folders/git_changes.h"
#include "understand/kinds/doc_category.h"
#include "util/paths/any_in_tree.h"
#include "util/paths/file_name_text.h"
#include "util/paths/read_text_or_empty.h"

namespace quorvel {
namespace {

constexpr size_t kMaxEntries = 5000;

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// A compose file whose volumes bind a path beside it ("./data:/var/lib/…") into a container.
bool binds_folder(const std::filesystem::path& compose) {
  const std::string text = read_text_or_empty(compose, 1 << 20);
  return text.find("- ./") != std::string::npos || text.find("source: ./") != std::string::npos ||
         text.find("- ../") != std::string::npos;
}

// A repository without a checkout, which others push to and pull from by its path.
bool is_bare_repository(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "objects", error) && std::filesystem::is_directory(folder / "refs", error) &&
         std::filesystem::is_regular_file(folder / "config", error);
}

// A backup tool's repository (borg's, restic's), which its scheduled backups write to by path.
bool is_backup_repository(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder / "config", error)) return false;
  if (read_text_or_empty(folder / "README", 256).starts_with("This is a Borg Backup repository")) return true;
  return std::ranges::all_of(std::array<std::string_view, 4>{"keys", "snapshots", "data", "index"},
                             [&](std::string_view part) { return std::filesystem::is_directory(folder / part, error); });
}

// A folder that marks an app's library by the file it holds.
bool is_marker_folder(const std::filesystem::directory_entry& entry, std::string_view name) {
  std::error_code error;
  return std::ranges::any_of(kAppLibraryMarkerPaths, [&](std::string_view marker) {
    const size_t slash = marker.find('/');
    return marker.substr(0, slash) == name && std::filesystem::is_regular_file(entry.path() / marker.substr(slash + 1), error);
  });
}

// A file that marks an app's library together with the one beside it.
bool has_marker_partner(const std::filesystem::directory_entry& entry, std::string_view name) {
  std::error_code error;
  return std::ranges::any_of(kAppLibraryMarkerPairs, [&](const auto& pair) {
    return pair.first == name && std::filesystem::exists(entry.path().parent_path() / pair.second, error);
  });
}

// What one entry found inside the folder says about it.
std::optional<AskingReason> sign_of(const std::filesystem::directory_entry& entry) {
  const std::string name = file_name_text(entry.path());
  std::error_code error;
  if (listed(kAppLibraryMarkers, name) ||
      std::ranges::any_of(kSyncDatabasePrefixes, [&](std::string_view p) { return name.starts_with(p) && name.ends_with(".db"); })) {
    return AskingReason::app_library;
  }
  if (listed(kComposeFiles, name) && binds_folder(entry.path())) return AskingReason::app_library;
  if (is_marker_folder(entry, name) || has_marker_partner(entry, name)) return AskingReason::app_library;
  if (listed(kSecretStoreMarkers, name)) return AskingReason::secret;
  if (name == "config" && is_backup_repository(entry.path().parent_path())) return AskingReason::app_library;
  if (listed(kOtherCheckoutMarkers, name)) return AskingReason::vcs_checkout;
  if (name == "HEAD" && is_bare_repository(entry.path().parent_path())) return AskingReason::vcs_checkout;
  if (name != ".git") return std::nullopt;
  // A ".git" file points to the repository elsewhere, which records this place (a linked worktree,
  // a checkout with its repository kept apart); a submodule's points into its parent, and its
  // changes count in the parent's status.
  if (!entry.is_directory(error)) {
    const bool submodule = read_text_or_empty(entry.path(), 4096).find("/modules/") != std::string::npos;
    return submodule ? std::nullopt : std::optional(AskingReason::vcs_checkout);
  }
  if (!std::filesystem::is_empty(entry.path() / "worktrees", error) && !error) return AskingReason::vcs_checkout;
  // A checkout is a place its remotes, tools and the user's habits know, clean or not, as with
  // every other version control.
  if (has_uncommitted_git_changes(entry.path().parent_path())) return AskingReason::git_changes;
  return AskingReason::vcs_checkout;
}

bool is_secret(const FileRecord& item) {
  const DocCategory category = item.classification.category;
  return !item.is_folder && (category == DocCategory::SshKey || category == DocCategory::Secret);
}

}  // namespace

std::optional<AskingReason> folder_relied_on(const std::filesystem::path& folder) {
  std::optional<AskingReason> sign;
  const auto found = [&](const std::filesystem::directory_entry& entry) { return (sign = sign_of(entry)).has_value(); };
  // A repository's own database is no place for further signs.
  const auto closed = [](const std::filesystem::directory_entry& entry) {
    const std::string name = file_name_text(entry.path());
    return name == ".git" || listed(kOtherCheckoutMarkers, name);
  };
  any_in_tree(folder, kMaxEntries, found, closed);
  return sign;
}

std::vector<AskingReason> relied_on_reasons(const FileRecord& item, const UserSetupNames& setup) {
  std::vector<AskingReason> reasons;
  if (auto named = named_by_setup(setup, item.path)) {
    // A folder's own sentences say the same of what is inside it.
    if (item.is_folder && *named == AskingReason::ssh_config_points) named = AskingReason::keys_in_ssh_config;
    if (item.is_folder && *named == AskingReason::used_from_terminal) named = AskingReason::terminal_use;
    reasons.push_back(*named);
  }
  if (item.is_folder) {
    if (auto relied = folder_relied_on(item.path)) reasons.push_back(*relied);
  } else if (is_secret(item)) {
    reasons.push_back(AskingReason::secret);
  }
  return reasons;
}

}  // namespace quorvel
