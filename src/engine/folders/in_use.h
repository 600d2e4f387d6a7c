// Whether another program is using an item: a process of this user has the file (or, for a folder,
// a file inside it) open, works in it, runs it or names it by its path among its arguments, read
// from /proc, or an editor's lock or swap file stands beside it (or in Neovim's swap folder). The
// organise run asks one snapshot about all it plans; a batch of moves asks a recent one before each
// move (engine/apply/recent_use.h). Reads the file system only; any thread.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plan/asking_reason.h"

namespace quorvel {

// What the user's other programs hold at one moment: the files their processes have open (this
// process's own do not count), the folders they work in and the programs they run, the files they have mapped into memory (read when first needed:
// a program may close a file it keeps mapped) and the lock files of each folder asked about,
// listed once. A snapshot made empty lists lock files only, until use_of needs the walk of /proc.
class UseSnapshot {
 public:
  // Walks /proc now.
  static UseSnapshot now();
  bool walked() const { return walked_; }

  // open_for_writing when a process holds the item open for writing, open_in_program when only
  // for reading or when it is (or holds) a process's working folder or running program, editor_lock when an editor's lock or swap file names it; none when nothing uses it.
  // Walks /proc first when this snapshot has not.
  std::optional<AskingReason> use_of(const std::filesystem::path& item);

  // editor_lock when an editor's lock or swap file names the item (for a folder: stands anywhere
  // inside it); none otherwise.
  std::optional<AskingReason> editor_lock_of(const std::filesystem::path& item);

 private:
  // Mapped files, real path -> whether any mapping may write (shared and writable).
  const std::map<std::string, bool>& mapped();

  void walk();
  bool has_nvim_swap(const std::filesystem::path& item, bool folder);

  bool walked_ = false;
  std::map<std::string, std::vector<std::string>> open_;          // real path -> its fdinfo files
  std::set<std::string> places_;                                  // working folders, roots, programs
  std::vector<std::string> pids_;                                 // the processes walked
  std::optional<std::map<std::string, bool>> mapped_;
  std::map<std::filesystem::path, std::vector<std::string>> locks_;  // folder -> lock names in it
  std::optional<std::vector<std::string>> nvim_swaps_;               // names in Neovim's swap folder
};

// The names of the lock and swap files editors keep beside a file they have open.
bool is_editor_lock_for(std::string_view lock_name, std::string_view file_name);

}  // namespace quorvel
