#include "commands/register_commands.h"

#include "commands/command_groups.h"

namespace quorvel {

void register_commands(Dispatcher& dispatcher, AppHandle& app) {
  register_settings_commands(dispatcher, app);
  register_app_commands(dispatcher, app);
  register_file_commands(dispatcher, app);
  register_folder_commands(dispatcher, app);
  register_panel_commands(dispatcher, app);
  register_space_commands(dispatcher, app);
  register_notification_commands(dispatcher, app);
  register_update_commands(dispatcher, app);
}

}  // namespace quorvel
