// Bodies of the Find screen's commands. `search_files` reads a typed query (with an optional
// "… before <meeting title>" phrase), searches the full-text index and the history of moves;
// `search_before_event` lists what was modified before a chosen calendar event. Each takes the
// database lock itself and holds it until the result is built (no settings lock); run on a
// blocking worker. Errors are plain sentences or the database's text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/app_state.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "search/search/search_result.h"

namespace quorvel {

// `home` writes the old folders of moved files home-relative.
Result<SearchResult> search_files(AppState& state, std::string_view query, const Clock& clock,
                                  const std::filesystem::path& home);

// "Query returned no rows" for an unknown event id (a refusal).
Result<SearchResult> search_before_event(AppState& state, std::string_view query, std::string_view event_id,
                                         const Clock& clock);

// The query's hits modified before `start`, labelled with the event; the caller holds the lock.
Result<SearchResult> search_before_start(const Database& db, std::string_view query, std::string_view title,
                                         int64_t start, const Clock& clock);

}  // namespace quorvel
