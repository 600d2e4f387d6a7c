// A quick and exact "certainly not" for the reference check of the organise run's recording step.
// Checking whether an indexed text mentions a file's path searches every stored text, once per
// proposal; over a whole run that grows with the square of the files. This filter reads every text
// once, notes which of the run's paths occur in any of them, and so tells which paths no text can
// mention: for those the database's answer is known to be "none" without asking. Built and used on
// the run's thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvel {

class PathMentions {
 public:
  // Watches for `paths`; a path that is not absolute is always reported as possibly mentioned.
  explicit PathMentions(const std::vector<std::string>& paths);

  // Notes every watched path that occurs in `text`.
  void scan(std::string_view text);

  // False only for a watched path that occurs in no text scanned so far.
  bool may_be_mentioned(std::string_view path) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using StringSet = std::unordered_set<std::string, Hash, std::equal_to<>>;

  void scan_from(std::string_view text, size_t start);

  StringSet watched_;
  StringSet found_;
  // Every folder a watched path lies in, and every folder above it, as written ("/a", "/a/b").
  StringSet folders_;
  // Per folder holding watched paths: the distinct lengths of those paths.
  std::unordered_map<std::string, std::vector<size_t>, Hash, std::equal_to<>> lengths_in_folder_;
};

}  // namespace quorvel
