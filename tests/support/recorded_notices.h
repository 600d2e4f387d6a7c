// RecordedNotices: puts a recorder in the send_notice and refresh_tray hooks for a test, so what
// a pass would post can be compared as text. Services go back to their placeholders when it ends.
// Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/services.h"

namespace quorvel::testing {

// A notice as "title | body | action", the action as "reveal <path>", "navigate <page>",
// "show-date <id>", "preferences <tab>", "resume" or "update".
std::string notice_text(const std::string& title, const std::string& body, const NoticeAction& action);

class RecordedNotices {
 public:
  RecordedNotices();
  ~RecordedNotices();
  RecordedNotices(const RecordedNotices&) = delete;
  RecordedNotices& operator=(const RecordedNotices&) = delete;

  // The notices sent since the last call, in order.
  std::vector<std::string> take();
  int tray_refreshes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> sent_;
  int tray_refreshes_ = 0;
};

}  // namespace quorvel::testing
