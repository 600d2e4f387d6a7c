// RecordedNotices: a notification service to give an application handle (AppFixture takes it),
// keeping what send_notice posts so that a pass's notices can be compared as text with their
// actions. Each notice posts on a thread of its own, started before send_notice returns, so reading
// waits until every posting thread has ended (see live_threads.h): then nothing more will come.
// Declare it before the fixture that posts to it: it must outlive the posting threads. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/services.h"
#include "platform/notifier.h"

namespace quorvel::testing {

// A notice as "title | body | action", the action as "reveal <path>", "navigate <page>",
// "show-date <id>", "preferences <tab>", "resume" or "update".
std::string notice_text(const std::string& title, const std::string& body, const NoticeAction& action);

class RecordedNotices final : public Notifier {
 public:
  RecordedNotices() = default;
  ~RecordedNotices() override;
  RecordedNotices(const RecordedNotices&) = delete;
  RecordedNotices& operator=(const RecordedNotices&) = delete;

  // The notices posted since the last call, in the order they arrived, once the notices sent so far
  // have all been posted (a test failure when one is still posting after a minute).
  std::vector<std::string> take();

  // Always there and allowing; posts are sent at once, with ids no other notifier of the test
  // program gives, so each leads to its own action.
  bool available() override { return true; }
  std::vector<std::string> capabilities() override { return {}; }
  void post(const std::string& title, const std::string& body, Posted posted) override;
  void on_click(Clicked) override {}
  std::optional<int> permission_status(std::chrono::milliseconds) override { return 2; }
  PermissionAnswer request_permission(std::chrono::milliseconds) override { return {true, std::nullopt}; }
  void open_settings() override {}

 private:
  struct Post {
    std::string title;
    std::string body;
    std::uint32_t id;
  };
  // Waits until every notice sent so far has been posted.
  void settle() const;

  mutable std::mutex mutex_;
  std::vector<Post> posts_;
};

}  // namespace quorvel::testing
