/*
 * Keeps the log's path, set once, and appends one timestamped message per call. The path is
 * written before the flag is stored with release order, so a thread that loads the flag as true
 * can read the path without a lock.
 */
#include "app/log/app_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "app/now.h"
#include "platform/clock.h"

namespace quorvel {
namespace {

constexpr off_t kLogLimit = 1'000'000;

std::once_flag log_path_once;
std::string log_path_storage;
std::atomic<bool> log_path_set{false};

}  // namespace

void set_log_path(const std::filesystem::path& path) {
  std::call_once(log_path_once, [&] {
    log_path_storage = path.string();
    log_path_set.store(true, std::memory_order_release);
  });
}

std::optional<std::filesystem::path> app_log_path() {
  if (!log_path_set.load(std::memory_order_acquire)) return std::nullopt;
  return std::filesystem::path(log_path_storage);
}

void write_app_log(std::string_view message) {
  if (!log_path_set.load(std::memory_order_acquire)) return;
  const char* path = log_path_storage.c_str();
  struct stat info {};
  // The size is checked before the new line is added: a log of exactly 1,000,000 bytes is kept and
  // grows past the limit, and the next call removes it.
  if (::stat(path, &info) == 0 && info.st_size > kLogLimit) ::unlink(path);
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::string line = format_local_time(now_unix_seconds(), "%Y-%m-%d %H:%M:%S");
  line += ' ';
  line += message;
  line += '\n';
  // One write call, so lines from different threads do not interleave.
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace quorvel
