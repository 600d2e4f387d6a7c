/*
 * Turns a path, or the last name in it, into text by lossy UTF-8.
 */
#include "util/paths/file_name_text.h"

#include "util/utf8.h"

namespace quorvel {

std::string file_name_text(const std::filesystem::path& path) {
  std::filesystem::path last;
  for (const auto& component : path.relative_path()) {
    // "/Users/a/" splits into "Users", "a" and an empty part, so the name stays "a".
    if (!component.empty() && component != ".") last = component;
  }
  if (last.empty() || last == "..") return "";
  return utf8::lossy(last.native());
}

std::string path_text(const std::filesystem::path& path) { return utf8::lossy(path.native()); }

}  // namespace quorvel
