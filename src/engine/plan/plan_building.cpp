/*
 * Puts a plan together and decides whether it is sure enough to be offered; a caller may set
 * further fields between the two calls, as only the second can replace the plan.
 */
#include "engine/plan/plan_building.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/plan/plan_texts.h"

namespace quorvel {

FilePlan build_plan(const std::filesystem::path& destination, int confidence, std::vector<std::string> reasons,
                    PlanPieces pieces) {
  FilePlan plan;
  plan.destination = destination.string();
  plan.reasons = std::move(reasons);
  plan.category = std::move(pieces.category);
  plan.pref_key = std::move(pieces.pref_key);
  plan.new_name = std::move(pieces.new_name);
  plan.company = std::move(pieces.company);
  plan.kind = ProposalKind::organize;
  // The clamp must come before the narrowing cast, or 300 would wrap to 44.
  plan.confidence = static_cast<uint8_t>(std::clamp(confidence, 0, 255));
  return plan;
}

FilePlan finalize_plan(FilePlan plan, uint8_t review_threshold) {
  // Capping first means that a threshold above 99 turns every plan into a skip.
  plan.confidence = std::min<uint8_t>(plan.confidence, 99);
  if (plan.confidence >= review_threshold) return plan;
  // A plan may have no reasons, and front() on an empty vector is undefined.
  const std::string first = plan.reasons.empty() ? std::string() : plan.reasons.front();
  return FilePlan::undecided_for(fmt::format(plan_texts::kLowConfidence, plan.confidence, first));
}

bool is_sensitive_category(DocCategory category) {
  switch (category) {
    case DocCategory::Contract:
    case DocCategory::IdDocument:
    case DocCategory::HealthRecord:
    case DocCategory::SshKey:
    case DocCategory::Secret:
    case DocCategory::ConnectionFile:
      return true;
    default:
      return false;
  }
}

}  // namespace quorvel
