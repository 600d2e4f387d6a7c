// Body of the interface command `dated_documents`: every dated document, dismissed ones included,
// in the order the dates page shows them. Takes the database lock itself (no settings lock); the
// command layer writes the JSON array or the error's text. Runs on a blocking worker.
#pragma once

#include <vector>

#include "app/app_state.h"
#include "platform/result.h"
#include "lifeadmin/dated_document.h"
#include "platform/clock.h"

namespace quorvel {

// Today and the days ahead first (nearest first), then the passed ones (the most recent first);
// equal days keep date order.
Result<std::vector<DatedDocument>> dated_documents(AppState& state, const Clock& clock);

}  // namespace quorvel
