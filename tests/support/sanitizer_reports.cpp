#include "support/sanitizer_reports.h"

#include <pthread.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

std::filesystem::path& reports_folder() {
  static std::filesystem::path folder;
  return folder;
}

// Where each report goes: the sanitizers add the reporting process's id.
std::string& report_path() {
  static std::string path;
  return path;
}

}  // namespace
}  // namespace quorvel::testing

// The sanitizers' own calls, present only in a sanitizer build. UndefinedBehaviorSanitizer's
// start-up is internal to its runtime (g++'s and clang's alike): it runs at its first report,
// unless something ran it before.
extern "C" [[gnu::weak]] void __sanitizer_set_report_path(const char* path);
namespace __ubsan {
[[gnu::weak]] void InitAsStandaloneIfNecessary();
}  // namespace __ubsan

namespace quorvel::testing {
namespace {

// A forked child that runs no other program keeps the settings this process read when it started,
// which send no report to the folder; so each one is told the folder as it begins, for both
// runtimes: they share where reports go. It runs in the child of a process with threads, where a
// lock of the allocator may be held by a thread that was not copied: nothing here allocates.
void report_into_folder_in_child() { __sanitizer_set_report_path(report_path().c_str()); }

}  // namespace

void send_child_sanitizer_reports_here() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-sanitizer-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("couldn't make a folder for sanitizer reports");
  reports_folder() = pattern;
  report_path() = (reports_folder() / "report").string();
  for (const char* name : kSanitizerSettings) {
    const char* kept = std::getenv(name);
    std::string settings = kept && *kept ? std::string(kept) + ":" : "";
    settings += "log_path=" + report_path();
    ::setenv(name, settings.c_str(), 1);
  }
  if (!__sanitizer_set_report_path) return;
  // UndefinedBehaviorSanitizer's start-up sets where reports go from the settings this process
  // began with; run in a forked child at its first report, it would send that child's report back
  // to standard error, wherever the child had moved it. Run here, it leaves the path the child sets.
  if (__ubsan::InitAsStandaloneIfNecessary) __ubsan::InitAsStandaloneIfNecessary();
  ::pthread_atfork(nullptr, nullptr, report_into_folder_in_child);
}

std::vector<std::string> take_child_sanitizer_reports() {
  std::vector<std::string> reports;
  if (reports_folder().empty()) return reports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(reports_folder(), error)) {
    reports.push_back(entry.path().filename().string() + "\n" + read_text_file(entry.path()));
    std::filesystem::remove(entry.path(), error);
  }
  return reports;
}

void remove_child_sanitizer_reports() {
  if (reports_folder().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(reports_folder(), ignored);
}

}  // namespace quorvel::testing
