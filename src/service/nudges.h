// The one nudge a notice pass may make: the paused reminder, else Review, clean-up, the tax pack
// or the Archive, the first that has something to say, and none within 20 hours of the last.
// Each kind keeps its own spacing in the settings-table markers. Runs on the background loop's
// thread; the caller holds the database lock.
#pragma once

#include <filesystem>
#include <optional>

#include "app/db/sqlite.h"
#include "app/settings/settings.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// The nudge chosen, with "nudge_last" (and the kind's own marker) stamped now; none when it is
// too soon or nothing is due. `paused` is the paused reminder waiting for the slot. Database
// errors count as nothing to say.
std::optional<Notice> choose_nudge(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                   std::optional<Notice> paused, const Clock& clock);

}  // namespace quorvel
