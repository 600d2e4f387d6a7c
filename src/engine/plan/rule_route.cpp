#include "engine/plan/rule_route.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/plan/default_destinations.h"
#include "engine/plan/keyword_forms.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "util/text/ascii_text.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/text/written_word.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr int kKeywordInNameConfidence = 96;
constexpr int kKeywordInTextConfidence = 80;
constexpr int kKeywordNamesTheSortConfidence = 80;

// Whether the keyword names the file's sort: its category's or kind's display word or one of the
// folder names such files are kept under ("payslips", "bank statements", "tax", "videos").
bool names_the_sort(const PlanInput& input, const std::vector<std::string>& forms) {
  std::vector<std::string> names{name_to_words(input.label)};
  if (const DefaultRow* row = default_row(input.classification.category, input.classification.kind)) {
    names.insert(names.end(), row->names.begin(), row->names.end());
  }
  return std::ranges::any_of(forms, [&](const std::string& form) { return std::ranges::find(names, form) != names.end(); });
}

// A keyword with letters outside ASCII ("請求書", "счёт") is one name_to_words cannot hold: it is
// looked for as written, in any letter case, in the name and the text.
std::optional<int> written_keyword_confidence(const PlanInput& input, std::string_view keyword) {
  const std::string word = lower_case(trim_white_space(keyword));
  if (contains_written_word(input.lower_name, word)) return kKeywordInNameConfidence;
  if (input.lower_text && contains_written_word(*input.lower_text, word)) return kKeywordInTextConfidence;
  return std::nullopt;
}

std::optional<int> rule_confidence(const PlanInput& input, const Rule& rule) {
  const std::string keyword = utf8::lossy(rule.keyword);
  if (!is_ascii(keyword)) return written_keyword_confidence(input, keyword);
  const std::vector<std::string> forms = keyword_forms(name_to_words(keyword));
  if (forms.empty()) return std::nullopt;
  const auto anywhere = [&](const std::string& words) {
    return std::ranges::any_of(forms, [&](const std::string& form) { return contains_whole_word(words, form); });
  };
  if (anywhere(input.name_words)) return kKeywordInNameConfidence;
  if (input.text_words && anywhere(*input.text_words)) return kKeywordInTextConfidence;
  if (names_the_sort(input, forms)) return kKeywordNamesTheSortConfidence;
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
