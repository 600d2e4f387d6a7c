/*
 * Looks for exact, case-sensitive matches and keeps nothing between calls.
 */
#include "app/startup/launch_args.h"

#include <algorithm>

namespace quorvel {

std::optional<std::vector<std::string>> organize_paths_from_args(const std::vector<std::string>& args) {
  auto at = std::find(args.begin(), args.end(), "--organize");
  if (at == args.end()) return std::nullopt;
  std::vector<std::string> paths;
  for (++at; at != args.end(); ++at) {
    // An option is skipped without ending the list: "--organize b --hidden c" gives b and c.
    if (!at->starts_with("--")) paths.push_back(*at);
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

bool has_hidden_flag(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--hidden") != args.end();
}

}  // namespace quorvel
