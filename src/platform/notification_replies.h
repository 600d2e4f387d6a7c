// The reading of what the desktop's notification service sends back (the reply to Notify and the
// ActionInvoked signal), from the values decoded off the bus: FreedesktopNotifier runs it on its
// serving thread. Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

// A reply to Notify as decoded: an error with its message (none when it had none), or the
// notice's id (none when the reply held no id).
struct NotifyReply {
  bool is_error = false;
  std::optional<std::string_view> error_message;
  std::optional<std::uint32_t> id;
};

// The posted notice's id, or why the service did not show it.
Result<std::uint32_t> notice_outcome(const NotifyReply& reply);

// The notice an ActionInvoked signal clicks: its id when the signal names the default action and
// comes from `server`, the service that answered the posts (empty until one did); none otherwise.
std::optional<std::uint32_t> clicked_notice(std::uint32_t id, std::string_view action, std::string_view sender,
                                            std::string_view server);

}  // namespace quorvel
