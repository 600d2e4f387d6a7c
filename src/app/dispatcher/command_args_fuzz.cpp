// Fuzz target: a command's JSON body and the readers of its arguments, as the bridge hands them
// to the dispatcher. Every argument type is read under the keys a command might declare.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/dispatcher/command_args.h"

namespace {

template <typename T>
void read_each_key(nlohmann::ordered_json& args) {
  for (const char* key : {"path", "id", "ids", "value", "enabled", "days", "name", ""}) {
    T out{};
    (void)quorvel::read_command_arg("fuzz", key, args, out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto args = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (args.is_discarded() || !args.is_object()) return 0;
  read_each_key<std::string>(args);
  read_each_key<bool>(args);
  read_each_key<int64_t>(args);
  read_each_key<double>(args);
  read_each_key<std::vector<std::string>>(args);
  read_each_key<std::optional<std::string>>(args);
  read_each_key<std::optional<int64_t>>(args);
  return 0;
}
