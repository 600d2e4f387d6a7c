/*
 * Looks up the language model's hint for a file by its path and lets it change the finished plan
 * in one of two ways. A file left undecided gets a new plan into the hinted folder; a hesitant
 * organise plan whose destination already lies within that folder keeps its destination and gains
 * confidence. Otherwise, as when the hint's folder is unusable, the plan passes through untouched.
 */
#include "engine/plan/ai_hint.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/new_file_name.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_texts.h"
#include "engine/preference_key.h"

namespace quorvel {
namespace {

constexpr int kHighHintConfidence = 68;
constexpr int kHintConfidence = 60;
constexpr int kAgreementFloor = 65;
constexpr int kAgreementConfidence = 80;

// The hint's folder under home; none when it is absolute or climbs out with "..", since the hint
// is the model's answer and must not send files outside the home folder.
std::optional<std::filesystem::path> hint_folder(const AiHint& hint, const std::filesystem::path& home) {
  const std::filesystem::path relative(hint.folder);
  // Joining a rooted path with / would drop home altogether: home / "/etc" is "/etc".
  if (relative.has_root_directory() || relative.has_root_name()) return std::nullopt;
  if (std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) return std::nullopt;
  return home / relative;
}

// The last non-empty component of the hint's folder text, else the whole text.
std::string hint_folder_name(const std::string& folder) {
  const std::filesystem::path path(folder);
  // Walks backwards because a trailing slash leaves an empty last component: "Work/Bills/" gives
  // "Bills".
  for (auto it = path.end(); it != path.begin();) {
    --it;
    if (!it->empty() && *it != ".") return it->string();
  }
  return folder;
}

FilePlan plan_from_hint(const PlanInput& input, const AiHint& hint, const std::filesystem::path& folder) {
  const auto& c = input.classification;
  std::vector<std::string> reasons{fmt::format(plan_texts::kAiLooksLike, hint.what),
                                   fmt::format(plan_texts::kAiFolderMeant, hint_folder_name(hint.folder)),
                                   std::string(plan_texts::kAiOnDevice)};
  std::optional<std::string> new_name;
  if (c.suggested_ext) new_name = name_with_fixed_extension(input.file.stem, *c.suggested_ext);
  FilePlan plan = build_plan(folder, hint.high ? kHighHintConfidence : kHintConfidence, std::move(reasons),
                             {std::move(new_name), input.label, make_preference_key(input.label, ""), std::nullopt});
  plan.ask_first = is_sensitive_category(c.category);
  return finalize_plan(std::move(plan), input.context.settings.reviewThreshold);
}

}  // namespace

FilePlan apply_ai_hint(const PlanInput& input, FilePlan plan) {
  const auto& hints = input.context.ai_hints;
  const auto it = hints.find(input.file.path.string());
  if (it == hints.end()) return plan;
  const AiHint& hint = it->second;
  const auto folder = hint_folder(hint, input.context.home);
  if (!folder) return plan;

  // An unplanned file without the undecided mark fails both tests and comes back as it was.
  if (!plan.planned() && plan.undecided) return plan_from_hint(input, hint, *folder);
  const bool agrees = plan.planned() && plan.kind == ProposalKind::organize && hint.high &&
                      plan.confidence >= kAgreementFloor && plan.confidence < input.context.settings.autoThreshold &&
                      path_is_within(*plan.destination, *folder);
  if (agrees) {
    // With an autoThreshold of 90, a plan at 70 rises to 80 and one at 85 stays at 85, so
    // agreement never lowers confidence.
    plan.confidence = static_cast<uint8_t>(std::max<int>(plan.confidence, kAgreementConfidence));
    plan.reasons.insert(plan.reasons.begin(), fmt::format(plan_texts::kAiAgrees, hint.what));
  }
  return plan;
}

}  // namespace quorvel
