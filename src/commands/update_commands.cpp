// Updates from the page: check_update and install_update. Both run on the blocking pool and take
// no application lock; a build without an update address answers with the reason.
#include "commands/command_groups.h"
#include "updates/update_check.h"

namespace quorvel {
namespace {

CommandResult check_update(const UpdateConfig& config) {
  auto checked = check_for_update(config);
  if (!checked) return CommandError{"Couldn't check for updates: " + checked.error().message};
  if (!*checked) return nullptr;
  return write_update_info_json(**checked);
}

// A fresh check first: an earlier answer is not reused.
CommandResult install_update(const UpdateConfig& config) {
  constexpr std::string_view kFailed = "The update couldn't be installed: ";
  auto checked = check_for_update(config);
  if (!checked) return CommandError{std::string(kFailed) + checked.error().message};
  if (!*checked) return CommandError{std::string(kFailed) + "Quorvel is already up to date"};
  return CommandError{std::string(kFailed) + "this build cannot download updates"};
}

}  // namespace

void register_update_commands(Dispatcher& dispatcher, AppHandle&) {
  dispatcher.set_body("check_update", command_body([] { return check_update(built_in_update_config()); }));
  dispatcher.set_body("install_update", command_body([] { return install_update(built_in_update_config()); }));
}

}  // namespace quorvel
