// Fuzz target: the settings record read from its stored text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto settings = quorvel::settings_from_json_text(text, "/home/fuzz")) {
    // What was accepted writes out as a record that is accepted again.
    const std::string written = quorvel::settings_to_json(*settings).dump();
    if (!quorvel::settings_from_json_text(written, "/home/fuzz")) __builtin_trap();
  }
  return 0;
}
