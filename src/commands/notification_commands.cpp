// Whether notices may be shown, and asking for it: notification_permission and
// enable_notifications. Both run on the blocking pool, take no application lock, and answer
// "unavailable" when their work faults.
#include "commands/command_groups.h"
#include "service/notification_permission.h"

namespace quorvel {
namespace {

const nlohmann::ordered_json kUnavailable = permission_word(NotificationPermission::Unavailable);

// Asks; when the user refused, opens the desktop's notification settings.
CommandResult enable_notifications(Notifier& notifier) {
  const NotificationPermission state = request_notification_permission(notifier, {});
  if (state == NotificationPermission::Denied) notifier.open_settings();
  return nlohmann::ordered_json(permission_word(state));
}

}  // namespace

void register_notification_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("notification_permission", command_body([&app]() -> CommandResult {
                                                   return nlohmann::ordered_json(permission_word(
                                                       notification_permission_status(app.notifier, {})));
                                                 }).with_fallback(kUnavailable));
  dispatcher.set_body("enable_notifications",
                      command_body([&app] { return enable_notifications(app.notifier); }).with_fallback(kUnavailable));
}

}  // namespace quorvel
