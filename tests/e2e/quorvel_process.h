// QuorvelProcess: the real quorvel binary started for an end-to-end test, in a sandbox of its
// own (HOME and XDG_RUNTIME_DIR in a temporary folder, no display unless handed on, this process's
// sanitizer settings), with its standard output and error captured. The process is killed when
// the object ends, if it still runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/patience.h"

namespace quorvel::testing {

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path data_dir() const { return data_home_ / "com.quorvel.app"; }
  const std::filesystem::path& runtime_folder() const { return runtime_; }
  std::filesystem::path log_path() const { return data_dir() / "quorvel.log"; }
  std::vector<std::string> environment() const;
  // Hands this process's value of the variable on to the program (a display, a session bus).
  void pass_on(const char* name);
  // Later launches get `name` set to `value`.
  void set_variable(const std::string& name, const std::string& value);
  // Later launches get another private runtime folder (another login session, a cron job).
  void use_runtime_folder(const std::string& name);
  // Later launches keep their data in `folder` (XDG_DATA_HOME).
  void use_data_home(const std::filesystem::path& folder);
  // True once the log holds `text` (waits up to `timeout`).
  bool log_contains(const std::string& text, std::chrono::milliseconds timeout = kPatience) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path home_;
  std::filesystem::path runtime_;
  std::filesystem::path data_home_;
  std::vector<std::string> passed_on_;
};

class QuorvelProcess {
 public:
  QuorvelProcess(const Sandbox& sandbox, const std::vector<std::string>& args);
  ~QuorvelProcess();
  QuorvelProcess(const QuorvelProcess&) = delete;
  QuorvelProcess& operator=(const QuorvelProcess&) = delete;

  // The next line of standard output, or nothing when none comes within the timeout.
  std::optional<std::string> next_line(std::chrono::milliseconds timeout = kPatience);
  // The exit status once the process has ended normally within the timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kPatience);
  bool running();
  void send_signal(int signal) const;
  // Everything written to standard error so far (after the process ended: all of it).
  std::string error_output();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_buffer_;
  std::string err_buffer_;
  std::optional<int> status_;
};

}  // namespace quorvel::testing
