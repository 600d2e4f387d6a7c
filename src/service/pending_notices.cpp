/*
 * Keeps two queues under one mutex, appended at the back and trimmed at the front. A server's id
 * leads through request_of to a request id, and that through find to the action. The queues are
 * trimmed separately, so either lookup can come back empty.
 */
#include "service/pending_notices.h"

namespace quorvel {
namespace {

template <typename Entry>
void keep_newest(std::deque<Entry>& entries) {
  while (entries.size() > PendingNotices::kKept) entries.pop_front();
}

}  // namespace

void PendingNotices::add(std::string request_id, NoticeAction action) {
  std::lock_guard lock(mutex_);
  actions_.emplace_back(std::move(request_id), std::move(action));
  keep_newest(actions_);
}

void PendingNotices::link(std::uint32_t server_id, std::string request_id) {
  std::lock_guard lock(mutex_);
  links_.emplace_back(server_id, std::move(request_id));
  keep_newest(links_);
}

std::optional<NoticeAction> PendingNotices::find(std::string_view request_id) const {
  std::lock_guard lock(mutex_);
  for (const auto& [id, action] : actions_) {
    if (id == request_id) return action;
  }
  return std::nullopt;
}

std::optional<std::string> PendingNotices::request_of(std::uint32_t server_id) const {
  std::lock_guard lock(mutex_);
  // Repeated server ids stay in the queue; walking from the back lets the latest link win.
  for (auto link = links_.rbegin(); link != links_.rend(); ++link) {
    if (link->first == server_id) return link->second;
  }
  return std::nullopt;
}

PendingNotices& pending_notices() {
  static PendingNotices notices;
  return notices;
}

}  // namespace quorvel
