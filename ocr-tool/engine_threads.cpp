/*
 * Restarts the running program in place with OMP_THREAD_LIMIT set to 1. The restarted process
 * finds that value and returns at once, so there is no second restart.
 */
#include "engine_threads.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace quorvel_ocr {

void limit_engine_to_one_thread(char** argv) {
  const char* limit = std::getenv("OMP_THREAD_LIMIT");
  if (limit && std::string_view(limit) == "1") return;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  execv("/proc/self/exe", argv);
}

}  // namespace quorvel_ocr
