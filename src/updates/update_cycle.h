// One cycle of the background update check: what it does with the check's answer. It logs,
// tells the interface, and, when the main window is not on screen, announces each new version
// once by a notice. The caller runs it on the blocking pool; the database lock is taken only
// inside `mark_announced`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/services.h"
#include "app/update_info.h"
#include "platform/result.h"

namespace quorvel {

struct UpdateCycleSinks {
  std::function<void(std::string_view line)> log;
  // "quorvel://update" with the offer.
  std::function<void(const UpdateInfo& info)> announce;
  // False also when the window's state cannot be read.
  std::function<bool()> main_window_visible;
  // Records the version as announced; false when it already was.
  std::function<bool(std::string_view version)> mark_announced;
  std::function<void(std::string title, std::string body, NoticeAction action)> notify;
};

// The check's answer: an error, no update (none), or the offer.
void update_cycle(const Result<std::optional<UpdateInfo>>& checked, const UpdateCycleSinks& sinks);

}  // namespace quorvel
