// The page's command client (ui/src/native/commands.json) and the dispatcher's table name the
// same 100 commands with the same argument keys, so no call of the page misses its command.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/dispatcher/command_table.h"

namespace quorvel {
namespace {

TEST(CommandClient, NamesExactlyTheDispatchersCommandsAndKeys) {
  std::ifstream file(QUORVEL_SOURCE_DIR "/ui/src/native/commands.json");
  ASSERT_TRUE(file) << "ui/src/native/commands.json";
  const auto client = nlohmann::json::parse(file);

  std::map<std::string, std::vector<std::string>> page;
  std::set<std::string> methods;
  for (const auto& entry : client) {
    const auto command = entry["command"].get<std::string>();
    const auto keys = entry["keys"].get<std::vector<std::string>>();
    EXPECT_TRUE(page.emplace(command, keys).second) << command;
    EXPECT_TRUE(methods.insert(entry["method"].get<std::string>()).second) << entry["method"];
    const auto defaults = entry.value("defaults", nlohmann::json::object());
    for (const auto& [key, value] : defaults.items()) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << command << " default " << key;
    }
  }
  std::map<std::string, std::vector<std::string>> native;
  for (const CommandSpec& spec : command_table()) {
    const auto keys = spec.arg_keys();
    native.emplace(std::string(spec.name), std::vector<std::string>(keys.begin(), keys.end()));
  }
  EXPECT_EQ(page.size(), 101u);
  EXPECT_EQ(page, native);
}

}  // namespace
}  // namespace quorvel
