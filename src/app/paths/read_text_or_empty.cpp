/*
 * Reads at most `limit` bytes of a file as lossy UTF-8, with an empty string for a file that
 * cannot be read.
 */
#include "app/paths/read_text_or_empty.h"

#include <algorithm>
#include <fstream>

#include "app/utf8.h"

namespace quorvel {

std::string read_text_or_empty(const std::filesystem::path& path, size_t limit) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return {};
  std::string bytes(std::min<uintmax_t>(size, limit), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return {};
  // A file that shrank after its size was taken gives fewer bytes; the unused zeros are cut off.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return utf8::lossy(bytes);
}

}  // namespace quorvel
