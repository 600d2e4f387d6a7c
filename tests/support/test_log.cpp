/*
 * Gives the test program one log file, set up by whichever function here runs first, and reads it
 * afresh on every call. The filtered view is built on the stamp-free lines, so a search never
 * matches a time stamp.
 */
#include "support/test_log.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/log/app_log.h"

namespace quorvel::testing {
namespace {

// Ten characters of date, a space, eight of time and a space.
constexpr size_t kStampLength = 20;  // "2026-01-02 03:04:05 "

class LogFile {
 public:
  // The static local is built once, even when threads race to it, and destroyed at normal program
  // exit.
  static const LogFile& shared() {
    static const LogFile file;
    return file;
  }
  const std::filesystem::path& path() const { return path_; }
  ~LogFile() {
    std::error_code ignored;
    std::filesystem::remove_all(path_.parent_path(), ignored);
  }

 private:
  LogFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-log-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::path(pattern) / "quorvel.log";
    set_log_path(path_);
  }
  std::filesystem::path path_;
};

}  // namespace

void use_test_log() { (void)LogFile::shared(); }

std::string test_log_text() {
  std::ifstream in(LogFile::shared().path(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> test_log_lines() {
  std::ifstream in(LogFile::shared().path());
  std::vector<std::string> lines;
  // A line shorter than a stamp is kept whole, as substr would throw past its end.
  for (std::string line; std::getline(in, line);) lines.push_back(line.size() >= kStampLength ? line.substr(kStampLength) : line);
  return lines;
}

std::vector<std::string> test_log_lines_with(const std::string& text) {
  std::vector<std::string> found;
  for (auto& line : test_log_lines()) {
    if (line.find(text) != std::string::npos) found.push_back(std::move(line));
  }
  return found;
}

}  // namespace quorvel::testing
