#include "commands/take_crash.h"

#include "util/file_prefix.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// A record is a message and one stack; anything longer was not written by this application.
constexpr uint64_t kLongestRecord = 1024 * 1024;

}  // namespace

std::optional<std::string> take_crash_record(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::nullopt;
  auto text = read_file_prefix(*path, kLongestRecord);
  if (!text || !utf8::is_valid(*text)) return std::nullopt;
  std::error_code ignored;
  std::filesystem::remove(*path, ignored);
  if (text->find_first_not_of(" \t\n\r\f\v") == std::string::npos) return std::nullopt;
  return text;
}

}  // namespace quorvel
