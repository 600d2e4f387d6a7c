// The names in each folder, read once and shared by the threads of one inspection pass: asking
// whether a name sits beside a file then costs no system call. A name that arrives after its folder
// was read is not seen; the move gate looks at the disk itself right before each move.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace quorvel {

class FolderNames {
 public:
  // Whether `path` names an entry (a link counts, not followed): from its folder's names, read on
  // first use; from the disk when the folder cannot be read.
  bool has(const std::filesystem::path& path) const;

 private:
  mutable std::mutex mutex_;
  // Each folder read, by path; none for a folder that could not be read.
  mutable std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>> folders_;
};

// Whether `path` names an entry: from `names` when given, from the disk otherwise.
bool has_entry(const std::filesystem::path& path, const FolderNames* names);

}  // namespace quorvel
