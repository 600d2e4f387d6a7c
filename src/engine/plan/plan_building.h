// The two steps every planned result goes through: `build_plan` assembles an organize plan from a
// destination and its shared pieces, `finalize_plan` caps its confidence and turns a plan below
// the review threshold into a "Low confidence" skip. Pure; used by every planning route.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plan/file_plan.h"
#include "understand/kinds/doc_category.h"

namespace quorvel {

// The pieces a plan shares with the file's other routes.
struct PlanPieces {
  std::optional<std::string> new_name;
  std::string category;  // the word shown with the proposal
  std::string pref_key;
  std::optional<std::string> company;
};

// An organize plan with the flags clear and no duplicate or qualifier; confidence is clamped to
// 0..255 here and capped at 99 by finalize_plan.
FilePlan build_plan(const std::filesystem::path& destination, int confidence, std::vector<std::string> reasons,
                    PlanPieces pieces);

// Caps the confidence at 99; below `review_threshold` the plan becomes the skip
// "Low confidence (N%) — <first reason>".
FilePlan finalize_plan(FilePlan plan, uint8_t review_threshold);

// Contract, ID document, Health record, SSH key, Secret and Connection file: moved automatically
// only when the planner is very sure.
bool is_sensitive_category(DocCategory category);

}  // namespace quorvel
