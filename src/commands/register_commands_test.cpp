// Registration gives every command of the table a body, so no call the page makes is answered
// that its command is not available.
#include "commands/register_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dispatcher/command_table.h"
#include "support/app_fixture.h"

namespace quorvel {
namespace {

TEST(RegisterCommands, EveryCommandOfTheTableHasABody) {
  testing::AppFixture fixture;
  Dispatcher dispatcher(fixture.main_thread, fixture.blocking_pool);
  ModelClient model(fixture.clock);
  PanelState panel;
  RefreshOnChange refreshes;
  register_commands(dispatcher, fixture.app, model, panel, refreshes);

  std::vector<std::string> without_body;
  for (const CommandSpec& spec : command_table()) {
    if (!dispatcher.has_body(spec.name)) without_body.emplace_back(spec.name);
  }
  EXPECT_EQ(without_body, std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvel
