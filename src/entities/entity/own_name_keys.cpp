#include "entities/entity/own_name_keys.h"

#include <algorithm>
#include <mutex>

#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kShortestWordKey = 3;

// The last component of the folder, ignoring a trailing separator; empty for "/" or "".
std::string folder_name(const std::filesystem::path& folder) {
  const std::filesystem::path trimmed = folder.has_filename() ? folder : folder.parent_path();
  return trimmed.filename().string();
}

void add_keys_of(std::string_view name, std::vector<std::string>& keys) {
  if (name.empty()) return;
  keys.push_back(compact_name_key(name));
  for (std::string_view word : split_white_space(name)) {
    std::string key = compact_name_key(word);
    if (key.size() >= kShortestWordKey) keys.push_back(std::move(key));
  }
}

}  // namespace

std::vector<std::string> compute_own_name_keys(std::string_view full_name, const std::filesystem::path& home) {
  std::vector<std::string> keys;
  add_keys_of(trim_white_space(utf8::lossy(full_name)), keys);
  add_keys_of(utf8::lossy(folder_name(home)), keys);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::vector<std::string> own_name_keys(const UserAccount& account, const std::filesystem::path& home) {
  static std::once_flag once;
  static std::vector<std::string> keys;
  std::call_once(once, [&] { keys = compute_own_name_keys(account.account_full_name(), home); });
  return keys;
}

}  // namespace quorvel
