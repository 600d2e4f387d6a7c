// The dated items of a document as its record states them: each due and renewal date with the
// amount the record shows for it by the amounts' roles, and a plan's instalments each as a due date
// of its own with its own amount. Pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lifeadmin/dates/detected_date.h"
#include "lifeadmin/dates/document_record.h"

namespace quorvel {

// The one total the amounts state: the amount every total phrase states, when none of the items
// is above it; without a total phrase, the amount every item states. None when they differ.
const RoledAmount* stated_total(const std::vector<RoledAmount>& amounts);

// The amount to show for a date of this kind (due or renewal): an amount in words confirmed by
// figures; for a renewal its premium; else what is owed now above zero, the balance after a
// deposit, payment or credit when one stands before it, none when such a deduction follows it with
// no balance after; else its instalment; else, when it states nothing owed nor taken off, the one
// total it states. None otherwise.
std::optional<std::string> shown_amount(const DocumentRecord& record, DateKind kind);

// It states that nothing is owed: its owed figure is zero, or it says "nothing to pay" and states
// no owed figure above zero it can stand by; no owing words, no plan.
bool owes_nothing(const DocumentRecord& record);

// Gives every due and renewal item its shown amount, drops the due items when it owes nothing,
// and replaces the due items of a plan by one
// item per instalment (labelled as the plan's due date is, else "Bill").
void apply_record_to_items(const DocumentRecord& record, std::vector<DetectedDate>& items);

}  // namespace quorvel
