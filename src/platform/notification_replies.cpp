/*
 * Turns the decoded replies of the notification service into a notice id or a reason that can be
 * shown, and filters its click signals.
 */
#include "platform/notification_replies.h"

#include <string>

namespace quorvel {

Result<std::uint32_t> notice_outcome(const NotifyReply& reply) {
  if (reply.is_error) {
    if (reply.error_message && !reply.error_message->empty()) return fail(std::string(*reply.error_message));
    return fail("the notification service refused the notice");
  }
  if (!reply.id) return fail("the notification service gave no id");
  return *reply.id;
}

std::optional<std::uint32_t> clicked_notice(std::uint32_t id, std::string_view action, std::string_view sender,
                                            std::string_view server) {
  // Without the check for an empty `server`, an empty sender would match before any service had
  // answered a post.
  if (server.empty() || sender != server || action != "default") return std::nullopt;
  return id;
}

}  // namespace quorvel
