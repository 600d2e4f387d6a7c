// What the user has taught the planner, applied to every destination found from a company, a
// special route or the defaults: learned destinations, approvals, turn-downs and habits, with the
// caps for a wrong extension, a category read from the text, and keys still in use by SSH or
// the Terminal. Reads the learning context; the last step reads ~/.ssh/config and shell history.
#pragma once

#include <string>

#include "engine/plan/plan_input.h"

namespace quorvel {

// Adjusts the destination, confidence, reasons and `always` flag of `found` for the learning key.
// Reasons "put at the front" by a later step end up before those of an earlier one.
void apply_learning_adjustments(const PlanInput& input, const std::string& pref_key, FoundDestination& found);

}  // namespace quorvel
