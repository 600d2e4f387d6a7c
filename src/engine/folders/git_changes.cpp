#include "engine/folders/git_changes.h"

#include <git2.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/known_folders/known_folder_index.h"
#include "util/paths/read_text_or_empty.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using Repository = std::unique_ptr<git_repository, decltype(&git_repository_free)>;

// Where the repository of the checkout at `folder` keeps its configuration: its own folder, or the
// common one a linked worktree shares. Empty when there is no repository there.
fs::path configuration_file(const fs::path& folder) {
  git_buf found = GIT_BUF_INIT;
  const std::string ceiling = folder.parent_path().string();
  if (git_repository_discover(&found, folder.c_str(), 0, ceiling.c_str()) != 0) return {};
  fs::path repository = found.ptr;
  git_buf_dispose(&found);
  const std::string common(trim_white_space(read_text_or_empty(repository / "commondir", 4096)));
  if (!common.empty()) repository /= common;
  return repository / "config";
}

// Opening a repository of format 1 or later makes libgit2 check its extensions by a regular-
// expression search over every configuration entry, which never frees its match data; and this
// libgit2 accepts no extension but "noop". Such a repository is not opened: like every one that
// cannot be read, it counts as holding changes.
bool newer_format(const fs::path& folder) {
  const fs::path file = configuration_file(folder);
  git_config* config = nullptr;
  if (file.empty() || git_config_open_ondisk(&config, file.c_str()) != 0) return true;
  int32_t version = 0;
  const int read = git_config_get_int32(&version, config, "core.repositoryformatversion");
  git_config_free(config);
  return (read != 0 && read != GIT_ENOTFOUND) || version != 0;
}

Repository open_repository(const fs::path& folder) {
  static std::once_flag init;
  std::call_once(init, [] { git_libgit2_init(); });
  git_repository* repo = nullptr;
  if (newer_format(folder) ||
      git_repository_open_ext(&repo, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0)
    repo = nullptr;
  return {repo, git_repository_free};
}

bool status_lists_anything(git_repository* repo, git_status_show_t show, unsigned int flags) {
  git_status_options options = GIT_STATUS_OPTIONS_INIT;
  options.show = show;
  options.flags = flags;
  git_status_list* list = nullptr;
  if (git_status_list_new(&list, repo, &options) != 0) return true;
  const bool listed = git_status_list_entrycount(list) > 0;
  git_status_list_free(list);
  return listed;
}

// A submodule has changed when its folder is gone or is not a real folder inside the checkout,
// when another commit than the recorded one is checked out in it, or when it has changes of its
// own. One never checked out (no ".git" inside) is as git leaves it.
bool submodule_changed(const fs::path& checkout, const fs::path& folder, const git_oid& recorded) {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(folder, error))) return true;
  const fs::path real = fs::canonical(folder, error);
  if (error || real == checkout || !path_is_within(real, checkout)) return true;
  if (!fs::exists(fs::symlink_status(real / ".git", error))) return false;
  const Repository repo = open_repository(real);
  git_oid head;
  if (!repo || git_reference_name_to_id(&head, repo.get(), "HEAD") != 0) return true;
  return !git_oid_equal(&head, &recorded) || has_uncommitted_git_changes(real);
}

bool any_submodule_changed(git_repository* repo) {
  const char* workdir = git_repository_workdir(repo);
  std::error_code error;
  const fs::path checkout = workdir ? fs::canonical(workdir, error) : fs::path();
  git_index* index = nullptr;
  if (checkout.empty() || error || git_repository_index(&index, repo) != 0) return true;
  bool changed = git_index_has_conflicts(index) != 0;
  for (size_t i = 0; !changed && i < git_index_entrycount(index); ++i) {
    const git_index_entry* entry = git_index_get_byindex(index, i);
    if (entry->mode == GIT_FILEMODE_COMMIT) changed = submodule_changed(checkout, checkout / entry->path, entry->id);
  }
  git_index_free(index);
  return changed;
}

}  // namespace

// Submodules are left out of libgit2's look at the working folder and read here one by one:
// that look reads the submodules' configuration through a regular-expression search that never
// frees its match data, so every status of a checkout with a submodule kept memory for good.
// What is staged for them (another commit, one added or removed) is in the index's own status,
// which compares recorded commits only.
bool has_uncommitted_git_changes(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder / ".git", error))) return false;
  const Repository repo = open_repository(folder);
  if (!repo) return true;
  return status_lists_anything(repo.get(), GIT_STATUS_SHOW_INDEX_ONLY, 0) ||
         status_lists_anything(repo.get(), GIT_STATUS_SHOW_WORKDIR_ONLY,
                               GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_EXCLUDE_SUBMODULES) ||
         any_submodule_changed(repo.get());
}

}  // namespace quorvel
