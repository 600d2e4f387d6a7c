// Texts that earlier versions stored without their lines (white space collapsed to single spaces)
// are read again once from their files, so that parties come from a document's lines and not
// from its lines run together. A stored text without a line feed counts as flat; each is read
// once, in `files` id order, the settings marker "flat_texts" holding the last id read or "done".
// A file that changed since it was indexed, is gone, is stored in the cloud only, or gives no text
// keeps its stored text. The dated-documents scan runs it first on its thread; it takes the
// database lock only for short steps, never while extracting.
#pragma once

#include <cstdint>

#include "app/app_state.h"
#include "lifeadmin/scan/dated_docs_scan.h"
#include "platform/clock.h"
#include "platform/cloud_placeholders.h"

namespace quorvel {

// Reads at most one batch of flat texts within a time budget (the rest wait for the next scan);
// a text read again replaces the stored one, its full-text row and the party of its dated rows.
// Answers the number of texts replaced. Database errors end the step, the marker where it was.
int64_t reread_flat_texts(AppState& state, const Clock& clock, const CloudPlaceholders& placeholders,
                          const ExtractText& extract);

}  // namespace quorvel
