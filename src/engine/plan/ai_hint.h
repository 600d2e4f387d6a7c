// The on-device language model's hint for a file, applied after planning: it plans a file the
// planner could not place (or was unsure of), and raises a hesitant plan it agrees with. Reads
// only the learning context's hints.
#pragma once

#include "engine/plan/file_plan.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// The plan with the file's hint applied; unchanged when there is no usable hint for its path.
FilePlan apply_ai_hint(const PlanInput& input, FilePlan plan);

}  // namespace quorvel
