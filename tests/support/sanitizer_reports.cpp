#include "support/sanitizer_reports.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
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

// Where a forked child's standard error goes, but for the child's process id.
std::string& standard_error_prefix() {
  static std::string prefix;
  return prefix;
}

}  // namespace

// The sanitizers' own call, present only in a sanitizer build.
extern "C" [[gnu::weak]] void __sanitizer_set_report_path(const char* path);

namespace {

// Standard error as this process began with it, so a child can tell whether whoever forked it
// had put another file there.
struct stat& first_standard_error() {
  static struct stat info {};
  return info;
}

bool standard_error_is_the_first() {
  struct stat now {};
  return ::fstat(STDERR_FILENO, &now) == 0 && now.st_dev == first_standard_error().st_dev &&
         now.st_ino == first_standard_error().st_ino;
}

// A forked child that runs no other program keeps the settings this process read when it started,
// which send no report to the folder; so each one is told the folder as it begins. Only
// AddressSanitizer can be told: UndefinedBehaviorSanitizer keeps writing to standard error, which
// goes to a file of its own there ("stderr.<process id>"), taken as a report when it holds one.
// A child whose standard error its parent had already taken (a death test reading its message)
// keeps it. It runs in the child of a process with threads, where a lock of the allocator may be
// held by a thread that was not copied: nothing here allocates.
void report_into_folder_in_child() {
  __sanitizer_set_report_path(report_path().c_str());
  if (!standard_error_is_the_first()) return;
  char name[PATH_MAX];
  std::snprintf(name, sizeof name, "%s%d", standard_error_prefix().c_str(), int(::getpid()));
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

// Whether a child's standard error holds a sanitizer's report, not only what the child wrote.
bool holds_report(const std::string& text) {
  return text.find("runtime error:") != std::string::npos || text.find("Sanitizer") != std::string::npos;
}

}  // namespace

void send_child_sanitizer_reports_here() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-sanitizer-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("couldn't make a folder for sanitizer reports");
  reports_folder() = pattern;
  report_path() = (reports_folder() / "report").string();
  standard_error_prefix() = (reports_folder() / "stderr.").string();
  for (const char* name : kSanitizerSettings) {
    const char* kept = std::getenv(name);
    std::string settings = kept && *kept ? std::string(kept) + ":" : "";
    settings += "log_path=" + report_path();
    ::setenv(name, settings.c_str(), 1);
  }
  ::fstat(STDERR_FILENO, &first_standard_error());
  if (__sanitizer_set_report_path) ::pthread_atfork(nullptr, nullptr, report_into_folder_in_child);
}

std::vector<std::string> take_child_sanitizer_reports() {
  std::vector<std::string> reports;
  if (reports_folder().empty()) return reports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(reports_folder(), error)) {
    const std::string name = entry.path().filename().string();
    const std::string text = read_text_file(entry.path());
    if (!name.starts_with("stderr.") || holds_report(text)) reports.push_back(name + "\n" + text);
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
