// Fuzz target: the message a later launch hands over, read as its arguments and understood as the
// running instance understands them (--hidden, --organize and its paths). No option is taken for
// a path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/startup/launch_args.h"
#include "platform/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto args = quorvel::launch_args_from_message(std::string(reinterpret_cast<const char*>(data), size));
  if (!args) return 0;
  (void)quorvel::has_hidden_flag(*args);
  if (const auto paths = quorvel::organize_paths_from_args(*args)) {
    for (const auto& path : *paths)
      if (path.starts_with("--")) __builtin_trap();
  }
  return 0;
}
