// The week summary of the home view and the weekly notice: what was organised, set aside and
// produced in the last seven days, the folders that received the most files, and the dated
// documents due soon. Kept with the dated documents it reads, above the engine whose history it
// counts. build_week_summary expects the database lock held; week_summary takes it itself.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// A folder name and the number of files moved into it; JSON [label, count].
using LabelCount = std::pair<std::string, uint64_t>;

struct WeekSummary {
  uint64_t organized = 0;       // files and folders moved
  uint64_t set_aside = 0;       // files set aside in the archive
  int64_t set_aside_bytes = 0;  // their total size
  uint64_t images = 0;          // images the image tools produced
  std::vector<LabelCount> top;  // at most 3 folders, most files first
  uint64_t dates_soon = 0;      // dated documents due within 30 days

  bool operator==(const WeekSummary&) const = default;
};

// {organized, setAside, setAsideBytes, images, top, datesSoon}.
nlohmann::ordered_json week_summary_to_json(const WeekSummary& summary);

// Counts the actions of the 604,800 seconds up to now (undone ones never) and the undismissed
// dated documents from today with fewer than 31 days left.
Result<WeekSummary> build_week_summary(const Database& db, const Clock& clock);

// The command body: build_week_summary under the database lock.
Result<WeekSummary> week_summary(AppState& state, const Clock& clock);

}  // namespace quorvel
