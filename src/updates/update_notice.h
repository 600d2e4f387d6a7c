// The texts of the notice that announces an update, and the percentages an update download
// reports. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// "Quorvel {version} is available".
std::string update_notice_title(std::string_view version);

// The notes' first line that holds more than white space, trimmed, its trailing "." removed and
// ". " appended, then "Click to update — it takes a few seconds."; without such a line, only that.
std::string update_notice_body(const std::optional<std::string>& notes);

// The release notes as offered, or none when they hold nothing but white space.
std::optional<std::string> notes_or_none(std::optional<std::string> notes);

// Counts the bytes of a download; each chunk gives the percent received (capped at 100), or none
// when the server announced no size.
class DownloadProgress {
 public:
  explicit DownloadProgress(std::optional<std::uint64_t> size) : size_(size) {}
  std::optional<int> add(std::uint64_t chunk);

 private:
  std::optional<std::uint64_t> size_;
  std::uint64_t received_ = 0;
};

}  // namespace quorvel
