/*
 * Reads and requests the permission to show notices, and words the result for the page and the
 * log. A reading first checks that a service exists, then maps the notifier's number to a state. A
 * request asks only when that state is not granted, and reads it again afterwards.
 */
#include "service/notification_permission.h"

#include "app/log/app_log.h"

namespace quorvel {
namespace {

// The answer to the request: true only when a granted flag came in time.
bool ask(Notifier& notifier, const NotificationBounds& bounds) {
  if (!notifier.available()) return false;
  const PermissionAnswer answer = notifier.request_permission(bounds.request);
  if (answer.error) write_app_log("notification permission error: " + *answer.error);
  // No flag, as after a timeout, counts as not granted.
  return answer.granted.value_or(false);
}

}  // namespace

std::string_view permission_word(NotificationPermission permission) {
  switch (permission) {
    case NotificationPermission::Granted: return "granted";
    case NotificationPermission::Denied: return "denied";
    case NotificationPermission::NotAsked: return "notAsked";
    case NotificationPermission::Unavailable: return "unavailable";
  }
  // Reached only for a value outside the enumerators; without a default label, compilers can warn
  // when a new one is not handled.
  return "unavailable";
}

std::string write_notification_permission(NotificationPermission permission) {
  // The four words hold no character that JSON must escape, so adding quotes is enough.
  return "\"" + std::string(permission_word(permission)) + "\"";
}

NotificationPermission permission_from_status(std::optional<int> status) {
  if (!status || *status == 0) return NotificationPermission::NotAsked;
  if (*status == 1) return NotificationPermission::Denied;
  return NotificationPermission::Granted;
}

NotificationPermission notification_permission_status(Notifier& notifier, const NotificationBounds& bounds) {
  // Checked here because no status number stands for a missing service.
  if (!notifier.available()) return NotificationPermission::Unavailable;
  return permission_from_status(notifier.permission_status(bounds.status));
}

NotificationPermission request_notification_permission(Notifier& notifier, const NotificationBounds& bounds) {
  if (notification_permission_status(notifier, bounds) != NotificationPermission::Granted) {
    const bool granted = ask(notifier, bounds);
    write_app_log(std::string("asked for notification permission: granted=") + (granted ? "true" : "false"));
  }
  // Read again because the flag alone cannot tell a denial from no answer: granted=false may be
  // followed by "denied" or "notAsked".
  const NotificationPermission state = notification_permission_status(notifier, bounds);
  write_app_log("notification permission: " + write_notification_permission(state));
  return state;
}

}  // namespace quorvel
