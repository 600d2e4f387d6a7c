// The fixed table of the interface's 101 commands: each name, where it runs (synchronous
// commands on the main thread, asynchronous ones on the blocking pool) and the keys of its
// arguments object. The dispatcher routes by it; bodies are added from the features' own modules.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quorvel {

enum class CommandRun { MainThread, BlockingPool };

struct CommandSpec {
  std::string_view name;
  CommandRun run;
  std::array<std::string_view, 4> keys;  // in the order the table lists them; unused places empty

  std::span<const std::string_view> arg_keys() const {
    size_t count = 0;
    while (count < keys.size() && !keys[count].empty()) ++count;
    return {keys.data(), count};
  }
};

std::span<const CommandSpec> command_table();

// The entry with exactly this name (same bytes, case-sensitive), or null. Allocates nothing.
const CommandSpec* find_command(std::string_view name);

}  // namespace quorvel
