// The planner: for one inspected and classified file, where it should live, under which name,
// how sure the system is and why, or the one sentence saying why it stays. A pure function of
// its arguments plus the few file-system reads of its routes (folder listings, zip directories,
// existence tests, SSH configuration and shell history); "now" comes from the context. Called by
// inspection for every file and by the organise run, which holds the database lock throughout.
#pragma once

#include <optional>
#include <string_view>

#include "engine/plan/file_record.h"
#include "engine/learning/learning_context.h"
#include "engine/plan/file_plan.h"
#include "understand/classify/classification.h"

namespace quorvel {

// plan_destination, then the on-device AI hint for the file's path, if any.
FilePlan plan_file_destination(const FileRecord& file, const Classification& classification,
                               std::optional<std::string_view> text, const LearningContext& context);

// The planner proper: installers, archives, the never list, rules, company and person folders,
// WhatsApp media, design and code work and the category's default, in that order, with the
// learning adjustments and the final confidence rules.
FilePlan plan_destination(const FileRecord& file, const Classification& classification,
                          std::optional<std::string_view> text, const LearningContext& context);

}  // namespace quorvel
