/*
 * Looks names up in a hash index built from the table on the first call and never deleted, so it
 * stays usable until the process ends.
 */
#include <unordered_map>

#include "app/dispatcher/command_table.h"

namespace quorvel {

const CommandSpec* find_command(std::string_view name) {
  static const auto* const index = [] {
    auto* built = new std::unordered_map<std::string_view, const CommandSpec*>();
    for (const CommandSpec& spec : command_table()) built->emplace(spec.name, &spec);
    return built;
  }();
  const auto found = index->find(name);
  return found == index->end() ? nullptr : found->second;
}

}  // namespace quorvel
