/*
 * Turns one check result into sink calls and returns early wherever nothing more is due.
 */
#include "updates/update_cycle.h"

#include "updates/update_notice.h"

namespace quorvel {

void update_cycle(const Result<std::optional<UpdateInfo>>& checked, const UpdateCycleSinks& sinks) {
  if (!checked) {
    sinks.log("update check failed: " + checked.error().message);
    return;
  }
  if (!*checked) return;
  const UpdateInfo& info = **checked;
  sinks.log("update available: " + info.version);
  sinks.announce(info);
  if (sinks.main_window_visible()) return;  // the page shows the offer itself
  // Reached only with the window hidden, so a version first offered on screen stays unmarked and
  // can still earn a notice later.
  if (!sinks.mark_announced(info.version)) return;
  sinks.log("nudge: update " + info.version);
  sinks.notify(update_notice_title(info.version), update_notice_body(info.notes), NoticeAction::Update{info});
}

}  // namespace quorvel
