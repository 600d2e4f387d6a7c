/*
 * Decodes a file's leading bytes as UTF-8 text and turns a failed read into an empty string.
 */
#include "util/paths/read_text_or_empty.h"

#include "util/file_prefix.h"
#include "util/utf8.h"

namespace quorvel {

std::string read_text_or_empty(const std::filesystem::path& path, size_t limit) {
  auto bytes = read_file_prefix(path, limit);
  return bytes ? utf8::lossy(*bytes) : std::string();
}

}  // namespace quorvel
