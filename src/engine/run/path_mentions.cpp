#include "engine/run/path_mentions.h"

#include <algorithm>

namespace quorvel {

PathMentions::PathMentions(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    watched_.insert(path);
    if (!path.starts_with('/')) {
      found_.insert(path);
      continue;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    auto& lengths = lengths_in_folder_[folder];
    if (std::find(lengths.begin(), lengths.end(), path.size()) == lengths.end()) lengths.push_back(path.size());
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
      folders_.insert(folder.substr(0, slash));
    }
    folders_.insert(folder);
  }
}

void PathMentions::scan(std::string_view text) {
  for (size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', slash + 1)) {
    scan_from(text, slash);
  }
}

// Every watched path beginning at `start` (a "/"): follow the folders written there, one "/" at a
// time, while they are folders of watched paths, and try the path lengths of each. A path in the
// root folder has the empty folder.
void PathMentions::scan_from(std::string_view text, size_t start) {
  size_t end = start;
  for (;;) {
    const std::string_view folder = text.substr(start, end - start);
    if (auto lengths = lengths_in_folder_.find(folder); lengths != lengths_in_folder_.end()) {
      for (const size_t length : lengths->second) {
        if (start + length > text.size()) continue;
        if (auto hit = watched_.find(text.substr(start, length)); hit != watched_.end()) found_.insert(*hit);
      }
    }
    end = text.find('/', end + 1);
    if (end == std::string_view::npos || !folders_.contains(text.substr(start, end - start))) return;
  }
}

bool PathMentions::may_be_mentioned(std::string_view path) const {
  return !watched_.contains(path) || found_.contains(path);
}

}  // namespace quorvel
