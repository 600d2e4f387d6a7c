/*
 * Builds the title, body and click action of several notices from plain counts, sizes, labels and
 * folder texts. Each builder returns a finished Notice and posts nothing, so sending it is up to
 * the caller. Sizes and folder names pass through common helpers, which keeps the same amount or
 * folder worded alike wherever it appears. No state is kept between calls, so they can come in any
 * order.
 */
#include "service/notice_pass_texts.h"

#include <fmt/format.h>

#include <algorithm>

#include "util/home_path.h"
#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

constexpr const char* kCheckFolders = "Click to check your folders.";

}  // namespace

const char* plural(uint64_t count) { return count == 1 ? "" : "s"; }

std::string size_text(int64_t bytes) {
  // One decimal from a billion bytes up: 1,340,000,000 gives "1.3 GB".
  if (bytes >= 1'000'000'000) return fmt::format("{:.1f} GB", static_cast<double>(bytes) / 1e9);
  // Integer division drops the remainder, so 2,700,000 gives "2 MB", and 400,000 divides to 0 and
  // is raised to "1 MB".
  return fmt::format("{} MB", std::max<int64_t>(1, bytes / 1'000'000));
}

std::string folder_display_name(std::string_view text, const std::filesystem::path& home) {
  std::string name = file_name_text(expand_home_path(text, home));
  return name.empty() ? std::string(text) : name;
}

Notice paused_reminder(int64_t paused_seconds) {
  // 86,400 to 172,799 seconds read "a day"; from 172,800 on, whole days are counted with the rest
  // dropped, so 259,199 is still "2 days".
  const std::string span = paused_seconds >= kDaySeconds && paused_seconds < 2 * kDaySeconds
                               ? std::string("a day")
                               : fmt::format("{} days", paused_seconds / kDaySeconds);
  return {"Quorvel is still paused",
          fmt::format("It's been {} — new files aren't being organized. Click to resume.", span),
          NoticeAction::Resume{}};
}

Notice unreachable_folders_notice(const std::vector<ProblemFolder>& folders, const std::filesystem::path& home) {
  // A single folder can be given its own reason; a longer list may mix missing and unreadable
  // folders, so it only names them.
  if (folders.size() == 1) {
    const ProblemFolder& folder = folders.front();
    const char* why = folder.present
                          ? "This computer isn't letting Quorvel read it, so new files there aren't organized."
                          : "It's not there any more (renamed, moved, or on a drive that isn't connected), so new "
                            "files there aren't organized.";
    return {fmt::format("Quorvel can't reach “{}”", folder_display_name(folder.text, home)),
            fmt::format("{} {}", why, kCheckFolders), NoticeAction::Preferences{"general"}};
  }
  std::string names;
  for (const ProblemFolder& folder : folders) {
    // The separator goes in front of each name after the first, giving "Downloads, Scans" with no
    // trailing comma.
    if (!names.empty()) names += ", ";
    names += folder_display_name(folder.text, home);
  }
  return {fmt::format("Quorvel can't reach {} of your folders", folders.size()),
          fmt::format("{} — new files there aren't organized. {}", names, kCheckFolders),
          NoticeAction::Preferences{"general"}};
}

Notice review_nudge(int64_t waiting) {
  // The verb changes with the count as well as the noun, so the whole title is switched instead of
  // using plural().
  return {waiting == 1 ? std::string("A file is waiting for you in Review")
                       : fmt::format("{} files are waiting for you in Review", waiting),
          "Quorvel wasn't sure enough to move them on its own. Click to have a look.", NoticeAction::Navigate{"review"}};
}

Notice cleanup_nudge(int64_t bytes) {
  return {fmt::format("{} to clean up", size_text(bytes)),
          "Duplicates and old downloads Quorvel can set aside in its Archive. Nothing is deleted. Click to look "
          "through them.",
          NoticeAction::Navigate{"cleanup"}};
}

Notice tax_nudge(std::string_view label, size_t documents) {
  // "2024 (so far)" is cut to "2024"; without " (" find gives npos and substr keeps the whole
  // label. The view points into the caller's label and is used only before returning.
  const std::string_view year = label.substr(0, label.find(" ("));
  return {fmt::format("Your tax pack for {} is ready", year),
          fmt::format("{} invoice{}, statements and receipts from that year, ready to zip for your accountant. Click "
                      "to see them.",
                      documents, plural(documents)),
          NoticeAction::Navigate{"taxes"}};
}

Notice archive_nudge(int64_t bytes, const std::filesystem::path& archive) {
  return {fmt::format("Quorvel Archive holds {} set aside over 3 months ago", size_text(bytes)),
          "Quorvel never deletes anything, so the Archive only grows. Have a look and empty what you don't need. "
          "Click to open it.",
          NoticeAction::Reveal{archive.string()}};
}

}  // namespace quorvel
