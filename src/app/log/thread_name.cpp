#include "app/log/thread_name.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace quorvel {
namespace {

// A fixed buffer so that a fatal-signal handler can read it without allocating.
thread_local char thread_name_buffer[64] = {0};

}  // namespace

void set_thread_name(std::string_view name) {
  const size_t n = std::min(name.size(), sizeof thread_name_buffer - 1);
  std::memcpy(thread_name_buffer, name.data(), n);
  thread_name_buffer[n] = '\0';
  char kernel_name[16] = {0};
  std::memcpy(kernel_name, name.data(), std::min(name.size(), sizeof kernel_name - 1));
  pthread_setname_np(pthread_self(), kernel_name);
}

std::string current_thread_name() {
  if (thread_name_buffer[0] != '\0') return thread_name_buffer;
  if (::syscall(SYS_gettid) == ::getpid()) return "main";
  return "unnamed";
}

}  // namespace quorvel
