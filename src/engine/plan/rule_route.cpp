#include "engine/plan/rule_route.h"

#include <fmt/format.h>

#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "util/text/name_words.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr int kKeywordInNameConfidence = 96;
constexpr int kKeywordInTextConfidence = 80;

std::optional<int> rule_confidence(const PlanInput& input, const Rule& rule) {
  const std::string keyword = name_to_words(utf8::lossy(rule.keyword));
  if (keyword.empty()) return std::nullopt;
  if (contains_whole_word(input.name_words, keyword)) return kKeywordInNameConfidence;
  if (input.text_words && contains_whole_word(*input.text_words, keyword)) return kKeywordInTextConfidence;
  return std::nullopt;
}

}  // namespace

std::optional<FilePlan> plan_by_rule(const PlanInput& input, const std::vector<std::string>& reasons,
                                     const PlanPieces& pieces) {
  for (const Rule& rule : input.context.rules) {
    const auto confidence = rule_confidence(input, rule);
    if (!confidence) continue;
    const auto destination = usable_destination(rule.dest, input.context.home);
    if (!destination) continue;
    std::vector<std::string> rule_reasons{fmt::format(plan_texts::kYourRule, rule.text)};
    rule_reasons.insert(rule_reasons.end(), reasons.begin(), reasons.end());
    return finalize_plan(build_plan(*destination, *confidence, std::move(rule_reasons), pieces),
                         input.context.settings.reviewThreshold);
  }
  return std::nullopt;
}

}  // namespace quorvel
