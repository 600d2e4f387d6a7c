/*
 * Posts notices to the notification service and logs how each attempt ended. send_notice works on
 * a detached thread and hand_over_notice on the caller's, and both end in post_notice. That stores
 * the click action under a new request id, and deliver then posts and waits for a bounded time.
 * When the service answers, its own id is linked to the request id, which lets a later click find
 * the action.
 */
#include "service/notices.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>

#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

// post_notice compares the reason with this text to tell a timeout from other failures, so the
// timeout path must return exactly this.
constexpr std::string_view kNoAnswer = "no answer from the notification service";

// The server's answer to one post, handed from its callback to the waiting thread; it outlives
// the wait, since an answer may come late.
struct PostAnswer {
  std::mutex mutex;
  std::condition_variable arrived;
  // Empty until the service answers; then it holds either the server's id or the error.
  std::optional<Result<std::uint32_t>> outcome;
};

bool reads_markup(Notifier& notifier) {
  const auto capabilities = notifier.capabilities();
  return std::find(capabilities.begin(), capabilities.end(), "body-markup") != capabilities.end();
}

// Posts and waits; none when the notice was shown, else the reason it was not.
std::optional<std::string> deliver(Notifier& notifier, PendingNotices& pending, const std::string& request_id,
                                   const std::string& title, const std::string& body,
                                   std::chrono::milliseconds bound) {
  if (!notifier.available()) return "no notification service on the session bus";
  auto answer = std::make_shared<PostAnswer>();
  // The callback shares ownership of the answer but only refers to pending, so pending must
  // outlive even a late answer.
  notifier.post(title, reads_markup(notifier) ? escape_body_markup(body) : body,
                [answer, &pending, request_id](Result<std::uint32_t> outcome) {
                  // A late answer still links the id, so a click on the notice works.
                  if (outcome) pending.link(*outcome, request_id);
                  std::lock_guard lock(answer->mutex);
                  // The link above is made before the waiter can wake, so a successful delivery
                  // returns with the id already linked.
                  if (!answer->outcome) answer->outcome = std::move(outcome);
                  answer->arrived.notify_all();
                });
  // Locked only after post has returned, so a notifier that answers from inside post can take the
  // mutex.
  std::unique_lock lock(answer->mutex);
  // The predicate covers an answer that came before the wait began, as well as spurious wake-ups.
  if (!answer->arrived.wait_for(lock, bound, [&] { return answer->outcome.has_value(); })) {
    return std::string(kNoAnswer);
  }
  if (!*answer->outcome) return answer->outcome->error().message;
  return std::nullopt;
}

}  // namespace

// Works in one pass over the input, so the "&" of an added entity is not escaped again; text
// already holding "&lt;" becomes "&amp;lt;".
std::string escape_body_markup(std::string_view body) {
  std::string escaped;
  escaped.reserve(body.size());
  for (char c : body) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

bool post_notice(Notifier& notifier, PendingNotices& pending, const std::string& title, const std::string& body,
                 NoticeAction action, std::chrono::milliseconds bound) {
  const std::string request_id = new_uuid_v4();
  // Stored before posting, because a click may follow as soon as the notice shows. It stays after
  // a failure, so a notice answered late can still act.
  pending.add(request_id, std::move(action));
  if (auto reason = deliver(notifier, pending, request_id, title, body, bound)) {
    write_app_log("notification \u201c" + title + "\u201d not shown: " + *reason);
    // A refusal or an absent service is a final answer and also gives true, so true does not mean
    // the notice was shown.
    return *reason != kNoAnswer;
  }
  write_app_log("notification \u201c" + title + "\u201d sent");
  return true;
}

bool hand_over_notice(AppHandle& app, Notice notice, NotificationBounds bounds) {
  return post_notice(app.notifier, pending_notices(), notice.title, notice.body, std::move(notice.action), bounds.post);
}

void send_notice(AppHandle& app, std::string title, std::string body, NoticeAction action,
                 NotificationBounds bounds) {
  Notifier& notifier = app.notifier;
  try {
    // The texts and action move into the thread because it outlives this call; the notifier is
    // only referred to and must outlive the thread. The lambda is mutable so that the action can
    // be moved on.
    std::thread([&notifier, title = std::move(title), body = std::move(body), action = std::move(action),
                 bound = bounds.post]() mutable {
      run_guarded("quorvel-notice", [&] { post_notice(notifier, pending_notices(), title, body, std::move(action), bound); });
    }).detach();
  } catch (const std::system_error& e) {
    // The title has already been moved into the lambda by now, so the line gives only the system's
    // reason.
    write_app_log(std::string("notification not shown: no thread to post it: ") + e.what());
  }
}

}  // namespace quorvel
