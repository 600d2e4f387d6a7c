// Fuzz target: the message a later launch sends over the single-instance socket.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)quorvel::launch_args_from_message(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
