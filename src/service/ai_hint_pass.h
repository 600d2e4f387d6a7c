// The AI-hint pass: after a full background pass, the local model is asked, one uncertain file at
// a time (pending organise proposals below the automatic threshold, then loose files of the
// watched folders), what kind of document it is and which of the user's folders is meant for it.
// Every answer, none included, is stored per file version in ai_hints (at most 15 rows a pass);
// the files that got a folder are organised again so the planner can use the hints.
// The pass runs on a thread of its own. It takes the database lock only to read rows and to store
// each answer, never while a model exchange (up to 90 s) is under way.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "app/app_state.h"
#include "app/settings/settings.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The paths (as text) that received an accepted folder, in the order asked; an SQL error ends the
// collection (rows written before it stay). Nothing is asked with useAi off or no model. An answer
// is stored only when the file and its indexed text are unchanged since it was asked about. Locks
// the database itself; the caller must not hold it.
Result<std::vector<std::string>> collect_ai_hints(AppState& state, const Settings& settings,
                                                  const std::filesystem::path& home, ModelClient& model,
                                                  const Clock& clock);

// The body of the pass's thread: collects hints, then organises the hinted files (moving by itself
// only once onboarded), notifies, emits "quorvel://updated" with the summary and refreshes the
// tray. Clears `running` on every path.
void run_ai_hint_pass(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running);

// After a full background pass: sets `running` and starts the pass on a thread of its own, unless
// a pass is still running (then nothing happens and false is answered). The model client, clock
// and flag must outlive the thread.
bool start_ai_hint_pass_if_idle(AppHandle& app, ModelClient& model, const Clock& clock, std::atomic<bool>& running);

}  // namespace quorvel
