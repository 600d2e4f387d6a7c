/*
 * Splits a text into lines and replaces pieces of it in place. The lines are views into the
 * caller's text, so they are valid only as long as it is.
 */
#include "updates/text_lines.h"

namespace quorvel {

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    found.push_back(line);
    // Only a last line without "\n" ends here; "a\n" leaves an empty rest and yields one line.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return found;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace quorvel
