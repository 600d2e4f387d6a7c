// The one-line phrase of a dated document ("Electricity bill was due 2 days ago"), shared by the
// tray menu, the reminder notices and the status. Pure text; no lock.
#pragma once

#include <string>

#include "lifeadmin/dated_document.h"

namespace quorvel {

// What, the verb of its kind (past form once daysLeft is negative) and when: "in 5 days",
// "tomorrow", "today", "yesterday", "3 days ago". A warranty whose what is "Warranty" reads
// "Warranty ends …" so the word is not doubled.
std::string deadline_phrase(const DatedDocument& document);

}  // namespace quorvel
