/*
 * Composes the update notice's texts and works out download percentages.
 */
#include "updates/update_notice.h"

#include <algorithm>

#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// The first line with more than white space, trimmed; empty when there is none.
std::string_view first_line(std::string_view notes) {
  while (!notes.empty()) {
    // For a last line without a line break `end` is npos, and substr then takes all that remains.
    const size_t end = notes.find('\n');
    if (auto line = trim_white_space(notes.substr(0, end)); !line.empty()) return line;
    if (end == std::string_view::npos) break;
    notes.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

std::string update_notice_title(std::string_view version) {
  return "Quorvel " + std::string(version) + " is available";
}

std::string update_notice_body(const std::optional<std::string>& notes) {
  std::string_view line = notes ? first_line(*notes) : std::string_view{};
  while (!line.empty() && line.back() == '.') line.remove_suffix(1);
  std::string body;
  if (notes && !first_line(*notes).empty()) body = std::string(line) + ". ";
  return body + "Click to update — it takes a few seconds.";
}

std::optional<std::string> notes_or_none(std::optional<std::string> notes) {
  // Trimmed just for the test; the notes are returned with their white space.
  if (!notes || trim_white_space(*notes).empty()) return std::nullopt;
  return notes;
}

std::optional<int> DownloadProgress::add(std::uint64_t chunk) {
  received_ += chunk;
  // An announced size of 0 would otherwise divide by zero.
  if (!size_ || *size_ == 0) return std::nullopt;
  // Rounds down: 2999 of 3000 bytes give 99. The cap matters when more bytes arrive than were
  // announced.
  return static_cast<int>(std::min<std::uint64_t>(received_ * 100 / *size_, 100));
}

}  // namespace quorvel
