// PendingNotices: the actions of the newest notices, kept in memory so that a click can carry out
// its notice's action. Each notice has a request id of our own (a UUID); the notification server's
// id of it is linked to that request id once the server answers. Both lists keep the newest 64.
// Posting threads add; click threads look up. Safe from any thread (one mutex, held only for the
// change or the lookup, so callers may hold the settings or database lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/services.h"

namespace quorvel {

class PendingNotices {
 public:
  static constexpr std::size_t kKept = 64;

  // Appends the action under the request id; the oldest beyond the newest 64 are dropped.
  void add(std::string request_id, NoticeAction action);
  // Links the server's id to the request id, with the same bound.
  void link(std::uint32_t server_id, std::string request_id);
  // A copy of the action of the first entry with this request id; the entry stays.
  std::optional<NoticeAction> find(std::string_view request_id) const;
  // The request id the server's id was last linked to (servers may reuse ids after a restart).
  std::optional<std::string> request_of(std::uint32_t server_id) const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::pair<std::string, NoticeAction>> actions_;
  std::deque<std::pair<std::uint32_t, std::string>> links_;
};

// The process's one list; it starts empty, so notices of an earlier run do nothing when clicked.
PendingNotices& pending_notices();

}  // namespace quorvel
