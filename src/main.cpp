// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"
#include "commands/register_commands.h"
#include "service/hand_over.h"
#include "service/notification_delegate.h"
#include "service/notification_permission.h"
#include "updates/update_check.h"
#include "updates/usage_ping.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  quorvel::AppWiring wiring;
  wiring.register_commands = quorvel::register_commands;
  wiring.services.organize_handed_over_paths = quorvel::organize_handed_over_paths;
  wiring.services.send_notice = [](quorvel::AppHandle& app, std::string title, std::string body,
                                   quorvel::NoticeAction action) {
    quorvel::send_notice(app, std::move(title), std::move(body), std::move(action));
  };
  wiring.services.notification_service_reachable = [](quorvel::AppHandle& app) { return app.notifier.available(); };
  wiring.services.install_notification_delegate = quorvel::install_notification_delegate;
  wiring.services.run_update_task = [](quorvel::AppHandle& app) {
    quorvel::run_update_task(app, quorvel::built_in_update_config());
  };
  wiring.services.run_usage_ping_task = quorvel::run_usage_ping_task;
  wiring.services.request_notification_permission = [](quorvel::AppHandle& app) {
    (void)quorvel::request_notification_permission(app.notifier, {});
  };
  quorvel::run_app(quorvel::process_args(argc, argv), std::move(wiring));
}
