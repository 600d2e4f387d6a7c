// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "ai/model_client.h"
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"
#include "commands/register_commands.h"
#include "engine/archive_folder.h"
#include "engine/start_settle/interrupted_operations.h"
#include "lifeadmin/refresh/refresh_on_change.h"
#include "lifeadmin/tax/tax_pack.h"
#include "platform/bridge/embedded_asset.h"
#include "service/background_service.h"
#include "service/hand_over.h"
#include "service/notification_delegate.h"
#include "service/notification_permission.h"
#include "service/panel_state.h"
#include "service/tray_actions.h"
#include "service/tray_menu.h"
#include "updates/update_check.h"
#include "updates/usage_ping.h"
#include "util/home_path.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  // The one local model client: its status probe is cached for the whole process.
  static const quorvel::SystemClock model_clock;
  static quorvel::ModelClient model(model_clock);
  // The menu-bar panel's state lives as long as the process.
  static quorvel::PanelState panel;
  // The one deadline refresh: the life_admin command and the background loop's dates passes share
  // what they read and where the last pass left the rows.
  static quorvel::RefreshOnChange refreshes;
  quorvel::AppWiring wiring;
  wiring.register_commands = [](quorvel::Dispatcher& dispatcher, quorvel::AppHandle& app) {
    quorvel::register_commands(dispatcher, app, model, panel, refreshes);
  };
  quorvel::fill_panel_services(wiring.services, panel);
  wiring.services.organize_handed_over_paths = quorvel::organize_handed_over_paths;
  wiring.assets = quorvel::ui_assets();
  wiring.services.start_folder_watcher = quorvel::start_watching_folders;
  wiring.services.run_background_loop = [](quorvel::AppHandle& app) {
    quorvel::run_service_loop(app, model, refreshes);
  };
  wiring.services.settle_interrupted_operations = [](quorvel::AppHandle& app) {
    quorvel::settle_interrupted_operations_at_start(app);
    quorvel::remove_unfinished_tax_packs(*app.state->lock_db(), app.home);
  };
  wiring.services.judge_stored_setting = quorvel::stored_archive_refusal;
  wiring.services.send_notice = [](quorvel::AppHandle& app, std::string title, std::string body,
                                   quorvel::NoticeAction action) {
    quorvel::send_notice(app, std::move(title), std::move(body), std::move(action));
  };
  wiring.services.install_notification_delegate = quorvel::install_notification_delegate;
  wiring.services.run_update_task = [](quorvel::AppHandle& app) {
    quorvel::run_update_task(app, quorvel::built_in_update_config());
  };
  wiring.services.run_usage_ping_task = quorvel::run_usage_ping_task;
  wiring.services.build_tray_menu = quorvel::build_tray_menu;
  wiring.services.refresh_tray = quorvel::refresh_tray;
  wiring.services.handle_tray_menu_event = quorvel::handle_tray_menu_event;
  wiring.services.request_notification_permission = [](quorvel::AppHandle& app) {
    (void)quorvel::request_notification_permission(app.notifier, {});
  };
  quorvel::run_app(quorvel::process_args(argc, argv), std::move(wiring));
}
