// Fuzz target: the reading of the notification service's reply to Notify and of its ActionInvoked
// signal, from their decoded values. The input is a byte of flags (1: the reply is an error,
// 2: it has a message, 4: it holds an id), a 4-byte little-endian id, then the error's message,
// the signal's action, its sender and the service that answered the posts, each up to a zero byte.
// A reply gives its id or a shown reason; a click counts only as the default action of that service.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/notification_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  if (rest.size() < 5) return 0;
  const auto flags = static_cast<unsigned char>(rest[0]);
  uint32_t id = 0;
  for (size_t i = 0; i < 4; ++i) id |= uint32_t{static_cast<unsigned char>(rest[1 + i])} << (8 * i);
  rest.remove_prefix(5);
  auto next_text = [&rest] {
    const std::string_view text = rest.substr(0, rest.find('\0'));
    rest.remove_prefix(std::min(rest.size(), text.size() + 1));
    return text;
  };
  const std::string_view message = next_text(), action = next_text(), sender = next_text(), server = next_text();

  NotifyReply reply;
  reply.is_error = (flags & 1) != 0;
  if (flags & 2) reply.error_message = message;
  if (flags & 4) reply.id = id;
  const auto outcome = notice_outcome(reply);
  if (outcome ? reply.is_error || *outcome != id : outcome.error().message.empty() || (!reply.is_error && reply.id))
    __builtin_trap();

  const auto clicked = clicked_notice(id, action, sender, server);
  const bool counts = !server.empty() && sender == server && action == "default";
  if (clicked.has_value() != counts || (clicked && *clicked != id)) __builtin_trap();
  return 0;
}
