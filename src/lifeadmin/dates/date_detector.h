// Reads from one document's text the first date it states for each kind of dated obligation
// (warranty end, renewal, due date, expiry), with a label of what the document is; the amounts to
// pay come from the document's record (record_items.h). The deadline refresh and the
// dated-documents scan call it.
// Pure apart from the clock classification reads; the patterns are compiled once on first use, so
// any thread may call. Any text, however long or broken, gives a list and never an error.
#pragma once

#include <string_view>
#include <vector>

#include "lifeadmin/dates/detected_date.h"
#include "platform/clock.h"

namespace quorvel {

// At most one item per kind, in the order warranty, renewal, due, expiry; an item whose date
// equals that of the item kept before it is dropped. `text` must be valid UTF-8.
std::vector<DetectedDate> detect_document_dates(std::string_view path, std::string_view text, const Clock& clock);

// The label of the first document kind named in the file name or the first 2,000 characters of
// the text (as a whole word; "driving licen" may run on into a letter); none without one.
std::optional<std::string_view> document_kind_label(std::string_view file_name, std::string_view text);

}  // namespace quorvel
