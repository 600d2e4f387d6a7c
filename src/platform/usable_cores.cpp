/*
 * Counts the cores in the calling thread's affinity mask, then falls back to the standard
 * library's figure, and to 1 when that is 0.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <thread>

namespace quorvel {

unsigned usable_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof(cores), &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

}  // namespace quorvel
