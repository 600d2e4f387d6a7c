// The notification delegate: what a click on one of the application's notices does. Start-up
// installs it once on the main thread; clicks arrive from the notifier and run on a short thread
// of their own (Resume waits for the settings and database locks, never on the notifier's thread).
#pragma once

#include <cstdint>

#include "app/app_handle.h"
#include "app/services.h"
#include "service/pending_notices.h"

namespace quorvel {

// Sends the notifier's clicks to handle_notification_click with this handle (set-up has
// registered it before).
void install_notification_delegate(AppHandle& app);

// Logs "notification clicked: {request id}" (the server's id when no request is linked to it),
// then carries out the notice's action when it is still kept.
void handle_notification_click(AppHandle& app, const PendingNotices& pending, std::uint32_t server_id);

// Carries out one action; every failure inside is ignored.
void run_notice_action(AppHandle& app, const NoticeAction& action);

}  // namespace quorvel
