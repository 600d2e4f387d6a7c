// The texts of the notice pass: the paused reminder, the unreachable-folder notices and the four
// nudges, with the size, count and folder-name wording the notices share. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "service/notices.h"

namespace quorvel {

// A day, in the seconds the notices count time in.
inline constexpr int64_t kDaySeconds = 86'400;

// "s" after a count other than one.
const char* plural(uint64_t count);

// "1.3 GB" from 1,000,000,000 bytes up, else whole megabytes, at least "1 MB" (units of 1,000).
std::string size_text(int64_t bytes);

// The last component of the folder text with "~" expanded; the text as stored when it has none.
std::string folder_display_name(std::string_view text, const std::filesystem::path& home);

// "Quorvel is still paused", saying "a day" for 1 to 2 days of pause, else "N days".
Notice paused_reminder(int64_t paused_seconds);

struct ProblemFolder {
  std::string text;     // the watched text as stored
  bool present = false;  // there, but cannot be listed
};

// The notice for folders that newly cannot be reached: one names the folder, several count them.
Notice unreachable_folders_notice(const std::vector<ProblemFolder>& folders, const std::filesystem::path& home);

Notice review_nudge(int64_t waiting);
Notice cleanup_nudge(int64_t bytes);
// `label` as the tax-year option gives it; the title keeps what comes before the first " (".
Notice tax_nudge(std::string_view label, size_t documents);
Notice archive_nudge(int64_t bytes, const std::filesystem::path& archive);

}  // namespace quorvel
