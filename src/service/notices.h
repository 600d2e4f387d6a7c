// Notices: every notification the application shows goes through send_notice, which returns at
// once and posts on a short thread of its own; the notice's action is kept in PendingNotices for
// a click. Any thread may call it, with or without the settings or database lock held.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "app/app_handle.h"
#include "app/services.h"
#include "platform/notifier.h"
#include "service/pending_notices.h"

namespace quorvel {

// How long the notification service is waited for; tests make them short.
struct NotificationBounds {
  std::chrono::milliseconds post{10'000};
  std::chrono::milliseconds status{5'000};
  std::chrono::milliseconds request{120'000};
};

// A notice as callers gather them before sending them one by one.
struct Notice {
  std::string title;
  std::string body;
  NoticeAction action;
};

// Starts the posting thread; the texts are sent as given (bodies escaped for servers that read
// markup). Nothing of a failure reaches the caller: it goes to the log.
void send_notice(AppHandle& app, std::string title, std::string body, NoticeAction action,
                 NotificationBounds bounds = {});

// The posting thread's work: keeps the action under a new request id, posts, waits at most the
// bound and logs "notification “{title}” sent" or "… not shown: {reason}". False only when the
// service took the notice but did not answer within the bound: it may not have been shown.
bool post_notice(Notifier& notifier, PendingNotices& pending, const std::string& title, const std::string& body,
                 NoticeAction action, std::chrono::milliseconds bound);

// Posts on the calling thread and waits for the service's answer (or logs that none runs), for a
// caller that records the notice as sent only once it is handed over. False as post_notice.
bool hand_over_notice(AppHandle& app, Notice notice, NotificationBounds bounds = {});

// "&", "<" and ">" as entities, for servers that read the body as markup.
std::string escape_body_markup(std::string_view body);

}  // namespace quorvel
