// Body of the interface command `locate_date`: looks for the document of one deadline that went
// missing, without the background limits, and repoints its row when found. Takes a settings copy,
// then the database lock only to pick the candidate and to relink, never during the search; runs
// on a blocking worker of the command layer and emits no event.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"
#include "platform/desktop_search.h"

namespace quorvel {

// The document's new path; none when it was not found, is not missing, or the row is dismissed or
// dated more than 60 days ago; or the text of a database error.
Result<std::optional<std::string>> locate_date(AppState& state, int64_t id, const std::filesystem::path& home,
                                               const Clock& clock, const DesktopSearch& desktop_search,
                                               const CloudPlaceholders& placeholders);

}  // namespace quorvel
