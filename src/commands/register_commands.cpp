/*
 * Calls the registration function of each command group in turn, so that one dispatcher ends up
 * holding the bodies of them all. Most groups need only the application handle; a few are also
 * passed the model client, the panel state or the deadline refresh. A new group has to be called
 * here too, or its commands stay without a body.
 */
#include "commands/register_commands.h"

#include "commands/command_groups.h"
#include "util/home_path.h"

namespace quorvel {

// The panel and reorganize groups capture these arguments by reference in their lambdas, so each
// object must outlive the last call the dispatcher runs.
void register_commands(Dispatcher& dispatcher, AppHandle& app, ModelClient& model, PanelState& panel,
                       RefreshOnChange& refreshes) {
  register_settings_commands(dispatcher, app);
  register_app_commands(dispatcher, app);
  register_file_commands(dispatcher, app);
  register_folder_commands(dispatcher, app);
  register_panel_commands(dispatcher, app, panel);
  register_space_commands(dispatcher, app);
  register_organize_commands(dispatcher, app);
  register_review_commands(dispatcher, app);
  register_correction_commands(dispatcher, app);
  register_status_commands(dispatcher, app);
  register_history_commands(dispatcher, app);
  register_ai_commands(dispatcher, model);
  register_finder_menu_commands(dispatcher, app, known_data_home);
  register_learning_commands(dispatcher, app);
  register_never_habit_commands(dispatcher, app);
  register_folder_choice_commands(dispatcher, app);
  register_reorganize_commands(dispatcher, app, model);
  register_calendar_commands(dispatcher, app);
  register_search_commands(dispatcher, app);
  register_company_commands(dispatcher, app);
  register_life_admin_commands(dispatcher, app, refreshes);
  register_tax_commands(dispatcher, app);
  register_image_commands(dispatcher, app);
  register_notification_commands(dispatcher, app);
  register_update_commands(dispatcher, app);
  register_demo_commands(dispatcher, app);
}

}  // namespace quorvel
