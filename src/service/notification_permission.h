// Notification permission: whether notices may be shown, as one of four words for the page, and
// the request that asks for it (after onboarding, at start-up, and from the page). Each reading
// waits on the notifier within its bound; no application lock is taken. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/notifier.h"
#include "service/notices.h"

namespace quorvel {

enum class NotificationPermission { Granted, Denied, NotAsked, Unavailable };

// "granted", "denied", "notAsked" or "unavailable".
std::string_view permission_word(NotificationPermission permission);

// The word as a JSON string, double quotes included.
std::string write_notification_permission(NotificationPermission permission);

// 0 (or no answer) not asked, 1 denied, any other number granted.
NotificationPermission permission_from_status(std::optional<int> status);

// Unavailable without a notification service; otherwise the notifier's state within the bound.
NotificationPermission notification_permission_status(Notifier& notifier, const NotificationBounds& bounds);

// Asks unless already granted, logs the answer and the state read afterwards, and returns that state.
NotificationPermission request_notification_permission(Notifier& notifier, const NotificationBounds& bounds);

}  // namespace quorvel
