/*
 * Recognises app downloads by name and plans where an installer goes. looks_like_app_download
 * judges a lower-cased name by its words, and app_name_from_file_name strips the extensions,
 * splits the rest into tokens and keeps the leading ones that can belong to an application name.
 * plan_installer first holds back fresh arrivals, then joins the software folder and that name
 * into the destination. The word lists come from installer_words, and nothing here changes the
 * disk.
 */
#include "engine/plan/installer_route.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/folders/workspace_folders.h"
#include "engine/plan/installer_words.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_texts.h"
#include "engine/preference_key.h"
#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"
#include "util/regex.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Compared with <=, so an age of 3599 seconds still waits and 3600 seconds, a full hour, does not.
constexpr int64_t kInstallerHoldSeconds = 3'599;
constexpr int kInstallerConfidence = 85;
constexpr size_t kAppNameChars = 40;

bool is_one_of(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The name's words: runs of letters and digits.
std::vector<std::string> letter_digit_words(std::string_view text) {
  // The last element is the word being built. A new one is opened only after a non-empty word, so
  // runs of separators add nothing, and an empty one left at the end is dropped: "tool-1.2" gives
  // "tool", "1", "2".
  std::vector<std::string> words(1);
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    if (is_letter_or_digit(utf8::decode_next(text, pos))) {
      words.back().append(text.substr(at, pos - at));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

const Regex& version_number_pattern() {
  static const Regex pattern(R"(\d\.\d)");
  return pattern;
}

// Only the text is folded, so the suffix must already be lower-case.
bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view lower_suffix) {
  if (text.size() < lower_suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - lower_suffix.size());
  return std::equal(tail.begin(), tail.end(), lower_suffix.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The name without its installer extensions, however many are stacked ("app.tar.gz" -> "app");
// after each removal the list is tried again from its start.
std::string_view without_installer_extensions(std::string_view name) {
  // Each round removes at least one character, so the loop ends. The result is a view into the
  // caller's text and must not outlive it.
  for (bool removed = true; removed;) {
    removed = false;
    for (std::string_view ext : installer_extensions()) {
      if (ends_with_ignoring_ascii_case(name, ext)) {
        name.remove_suffix(ext.size());
        removed = true;
        break;
      }
    }
  }
  return name;
}

std::vector<std::string_view> name_tokens(std::string_view name) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  // Runs one step past the end so that the end closes the last token like a separator; the size
  // test comes first and keeps name[i] in range.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || std::string_view(" ()+-._").find(name[i]) != std::string_view::npos) {
      if (i > start) tokens.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

bool has_digit(std::string_view token) {
  return std::any_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An all-lower-case token gets its first letter in upper case ("slack" -> "Slack").
std::string capitalised(std::string_view token) {
  // A token with any upper-case letter keeps its spelling, so "VLC" stays as it is.
  if (lower_case(token) != token) return std::string(token);
  size_t first_end = 0;
  // Decodes one whole character rather than one byte, so a first letter such as "é" is not split.
  utf8::decode_next(token, first_end);
  return upper_case(token.substr(0, first_end)) + std::string(token.substr(first_end));
}

// The first existing library folder with a software name wins over the default, so the user's own
// "Installers" is used.
std::filesystem::path software_folder(const LearningContext& context) {
  const auto found = find_named_library_folders(context.known_folders.folders, software_folder_names(), context.standard);
  if (!found.empty()) return found.front().path;
  return context.standard.place("Documents/Software");
}

}  // namespace

bool looks_like_app_download(std::string_view lower_name) {
  const auto words = letter_digit_words(lower_name);
  const bool app_word = std::any_of(words.begin(), words.end(), [](const std::string& w) { return is_one_of(app_download_words(), w); });
  const bool installer_word = std::any_of(words.begin(), words.end(), [](const std::string& w) { return w == "setup" || w == "installer"; });
  const bool version = version_number_pattern().search(lower_name);
  // Any of three signs is enough: ".app." inside the name, a platform or packaging word together
  // with a version such as "1.2", or "setup" or "installer" as a whole word.
  return lower_name.find(".app.") != std::string_view::npos || (app_word && version) || installer_word;
}

std::optional<std::string> app_name_from_file_name(std::string_view name) {
  std::vector<std::string> taken;
  for (std::string_view token : name_tokens(without_installer_extensions(name))) {
    // Tested before the stop words, so "win64" at the start ends the reading, whereas "setup" at
    // the start is skipped: "setup-zoom.exe" gives "Zoom".
    if (has_digit(token)) break;
    if (is_one_of(installer_stop_words(), lower_case(token))) {
      // After the first kept word a stop word closes the name: "zoom installer app" gives "Zoom".
      if (!taken.empty()) break;
      continue;
    }
    taken.push_back(capitalised(token));
  }
  if (taken.empty()) return std::nullopt;
  std::string joined;
  for (const auto& token : taken) joined += (joined.empty() ? "" : " ") + token;
  // Cuts by characters, not bytes, so a multi-byte letter at the limit stays whole.
  return std::string(utf8::first_chars(joined, kAppNameChars));
}

FilePlan plan_installer(const PlanInput& input) {
  const LearningContext& context = input.context;
  if (context.now - input.file.arrived <= kInstallerHoldSeconds) {
    return FilePlan::stays(fmt::format(plan_texts::kJustDownloaded, file_name_text(input.file.path.parent_path())));
  }
  // Names without an application, such as "setup.exe", share one common folder.
  const std::string app = app_name_from_file_name(input.name_text).value_or(std::string(plan_texts::kOtherApps));
  std::vector<std::string> reasons{fmt::format(plan_texts::kAppDownload, input.file.ext, app),
                                   std::string(plan_texts::kKeptInSoftware)};
  // The application name comes from the file name, so it goes through sanitize_file_name before it
  // becomes part of a path.
  FilePlan plan = build_plan(software_folder(context) / sanitize_file_name(app), kInstallerConfidence, std::move(reasons),
                             {std::nullopt, std::string(plan_texts::kSoftwareCategory),
                              make_preference_key(plan_texts::kSoftwareKey, ""), std::nullopt});
  return finalize_plan(std::move(plan), context.settings.reviewThreshold);
}

}  // namespace quorvel
