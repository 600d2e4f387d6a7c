/*
 * Runs the real program inside a throwaway folder tree and reads what it prints through two pipes.
 * Sandbox holds the folders and variables; QuorvelProcess asks it for the environment once, at
 * launch, so later changes to the sandbox reach only later processes. After that the parent polls:
 * next_line and error_output drain the pipes into buffers, while wait_exit and the destructor go
 * through running(), which collects the child's status and keeps it.
 */
#include "e2e/quorvel_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "support/sanitizer_reports.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Appends what is readable on `fd` to `buffer`, waiting at most `wait`; false at end of file.
bool read_some(int fd, std::string& buffer, std::chrono::milliseconds wait) {
  pollfd ready{fd, POLLIN, 0};
  // Silence counts as true, since no data yet isn't end of file; next_line then checks its own
  // deadline and tries again.
  if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return true;
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

}  // namespace

Sandbox::Sandbox() {
  // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-e2e-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  home_ = root_ / "home";
  runtime_ = root_ / "run";
  data_home_ = home_ / ".local/share";
  std::filesystem::create_directories(home_);
  std::filesystem::create_directories(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  for (const char* name : kSanitizerSettings) pass_on(name);  // its reports fail the test
  pass_on("QUORVEL_READING_PATIENCE");  // the suite's patience with slow readings
}

Sandbox::~Sandbox() {
  // With an error code remove_all reports failure instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// Built from nothing rather than copied: a variable such as DISPLAY reaches the program only
// through pass_on or set_variable.
std::vector<std::string> Sandbox::environment() const {
  const char* path = std::getenv("PATH");
  std::vector<std::string> environment{"HOME=" + home_.string(), "XDG_RUNTIME_DIR=" + runtime_.string(),
                                       std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
  if (data_home_ != home_ / ".local/share") environment.push_back("XDG_DATA_HOME=" + data_home_.string());
  environment.insert(environment.end(), passed_on_.begin(), passed_on_.end());
  return environment;
}

void Sandbox::use_runtime_folder(const std::string& name) {
  runtime_ = root_ / name;
  std::filesystem::create_directories(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
}

void Sandbox::set_variable(const std::string& name, const std::string& value) { passed_on_.push_back(name + "=" + value); }

void Sandbox::use_data_home(const std::filesystem::path& folder) { data_home_ = folder; }

void Sandbox::pass_on(const char* name) {
  // A variable unset here stays unset for the program, rather than becoming empty.
  if (const char* value = std::getenv(name)) passed_on_.push_back(std::string(name) + "=" + value);
}

bool Sandbox::log_contains(const std::string& text, std::chrono::milliseconds timeout) const {
  const auto give_up = Clock::now() + timeout;
  for (;;) {
    // Looks before checking the time, so even a zero timeout reads the log once.
    if (read_text_file(log_path()).find(text) != std::string::npos) return true;
    if (Clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

QuorvelProcess::QuorvelProcess(const Sandbox& sandbox, const std::vector<std::string>& args) {
  int out[2], err[2];
  // Close-on-exec keeps the original pipe ends out of the started program; the copies made by dup2
  // on 1 and 2 lose that flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> argv_texts{QUORVEL_BINARY};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // These pointers borrow from argv_texts, so it must be complete first: growing it could move the
  // strings.
  for (auto& text : argv_texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  auto environment = sandbox.environment();
  for (auto& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  const int spawned = ::posix_spawn(&pid_, QUORVEL_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  out_fd_ = out[0];
  err_fd_ = err[0];
  if (spawned != 0) throw std::runtime_error("couldn't start " QUORVEL_BINARY);
}

QuorvelProcess::~QuorvelProcess() {
  // running() also reaps a child that has ended, so no signal goes to a process id already
  // released.
  if (running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(out_fd_);
  ::close(err_fd_);
}

std::optional<std::string> QuorvelProcess::next_line(std::chrono::milliseconds timeout) {
  const auto give_up = Clock::now() + timeout;
  for (;;) {
    // One read may bring several lines: from "a\nb\nc" this returns "a", the next call "b", and
    // "c" waits for its newline.
    if (const size_t end = out_buffer_.find('\n'); end != std::string::npos) {
      std::string line = out_buffer_.substr(0, end);
      out_buffer_.erase(0, end + 1);
      return line;
    }
    // Waiting in 50 ms slices keeps the deadline checked while the program is silent.
    if (Clock::now() >= give_up || !read_some(out_fd_, out_buffer_, std::chrono::milliseconds(50))) return std::nullopt;
  }
}

std::optional<int> QuorvelProcess::wait_exit(std::chrono::milliseconds timeout) {
  const auto give_up = Clock::now() + timeout;
  while (running()) {
    if (Clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Death by a signal gives nothing, just as a timeout does.
  if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
  return WEXITSTATUS(*status_);
}

bool QuorvelProcess::running() {
  // waitpid hands over an ended child's status only once, so later calls answer from the stored
  // one.
  if (status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = status;
  return false;
}

void QuorvelProcess::send_signal(int signal) const { ::kill(pid_, signal); }

std::string QuorvelProcess::error_output() {
  for (;;) {
    pollfd ready{err_fd_, POLLIN, 0};
    // Stops after 100 ms of silence, or at end of file below.
    if (::poll(&ready, 1, 100) <= 0) break;
    char chunk[4096];
    const ssize_t n = ::read(err_fd_, chunk, sizeof chunk);
    if (n <= 0) break;
    err_buffer_.append(chunk, static_cast<size_t>(n));
  }
  return err_buffer_;
}

}  // namespace quorvel::testing
