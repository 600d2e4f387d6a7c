#include "support/sanitizer_reports.h"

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

}  // namespace

void send_child_sanitizer_reports_here() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-sanitizer-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("couldn't make a folder for sanitizer reports");
  reports_folder() = pattern;
  for (const char* name : kSanitizerSettings) {
    const char* kept = std::getenv(name);
    std::string settings = kept && *kept ? std::string(kept) + ":" : "";
    settings += "log_path=" + (reports_folder() / "report").string();
    ::setenv(name, settings.c_str(), 1);
  }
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
