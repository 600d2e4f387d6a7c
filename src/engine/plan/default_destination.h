// The last source of the planner: the folder a file goes to by its category (or kind), preferring
// a folder the user already keeps for such files, with screenshots split by their text, invoices
// by vendor, and the date folders of the layout. Reads the known folder index, the learning
// context and existence of folders on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/settings.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// The destination with the confidence so far and `reasons` (the working reasons) extended; none
// for files that have no default folder (installers, folders and other files without a category),
// which the planner turns into the "Not enough signals" skip.
std::optional<FoundDestination> default_destination(const PlanInput& input, std::vector<std::string> reasons);

}  // namespace quorvel
