// The organise batch the background loop runs for settled paths or a full pass: the organise run
// with automatic moves allowed, then the last-run time, the notices about what moved and what
// could not move (at most one failure notice a day), the run summary to the interface, and the
// folders of the institutions recognised in the indexed texts. Runs on
// the loop's thread; takes settings copies before the database lock and posts notices after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_handle.h"
#include "app/app_state.h"
#include "app/name_reason.h"
#include "app/services.h"
#include "platform/clock.h"
#include "service/background_jobs.h"

namespace quorvel {

struct BatchNotice {
  std::string title;
  std::string body;
};

// The notice about moves that failed: "Couldn't move “name”" for one, "Couldn't move N files" for more.
BatchNotice failed_moves_notice(const std::vector<NameReason>& failures);

// The failed-moves notice of a run when the user wants move notices and none went out in the
// last 86,400 s (the time is kept as "failed_notice_last"); taking it marks it sent. Takes the
// database lock.
std::optional<BatchNotice> take_failed_moves_notice(AppState& state, const std::vector<NameReason>& failures,
                                                    const Clock& clock);

// Organises the paths (none: the watched folders) and tells the user and the interface; after a
// full pass it starts the background jobs that are not running.
void run_organize_batch(AppHandle& app, const Clock& clock, std::optional<std::vector<std::string>> paths,
                        BackgroundJobs& jobs);

}  // namespace quorvel
