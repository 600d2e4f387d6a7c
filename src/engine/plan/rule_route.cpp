#include "engine/plan/rule_route.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/plan/default_destinations.h"
#include "engine/plan/keyword_forms.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "understand/kinds/file_kind.h"
#include "util/text/ascii_text.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/text/written_word.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr int kKeywordInNameConfidence = 96;
constexpr int kKeywordInTextConfidence = 80;
// A sort the classifier guessed is no word of the user's: below the sure bar, so it waits in Review.
constexpr int kKeywordNamesTheSortConfidence = 70;

bool any_form_in(const std::vector<std::string>& forms, const std::vector<std::string>& names) {
  return std::ranges::any_of(forms, [&](const std::string& form) { return std::ranges::find(names, form) != names.end(); });
}

// Whether the keyword names the file's kind as the file itself states it: its extension ("mp3",
// "pdf") or its kind's word and folder names ("videos", "PDFs").
bool names_the_kind(const PlanInput& input, const std::vector<std::string>& forms) {
  std::vector<std::string> names{name_to_words(input.file.ext),
                                 name_to_words(file_kind_label(input.classification.kind))};
  if (input.classification.category == DocCategory::ByKind) {
    if (const DefaultRow* row = default_row(input.classification.category, input.classification.kind)) {
      names.insert(names.end(), row->names.begin(), row->names.end());
    }
  }
  return !input.file.ext.empty() && any_form_in(forms, names);
}

// Whether the keyword names the sort the classifier read: its category's display word or one of
// the folder names such files are kept under ("payslips", "bank statements", "tax").
bool names_the_sort(const PlanInput& input, const std::vector<std::string>& forms) {
  std::vector<std::string> names{name_to_words(input.label)};
  if (const DefaultRow* row = default_row(input.classification.category, input.classification.kind)) {
    names.insert(names.end(), row->names.begin(), row->names.end());
  }
  return any_form_in(forms, names);
}

// A keyword with letters outside ASCII ("請求書", "счёт") is one name_to_words cannot hold: it is
// looked for as written, in any letter case and in the singular or plural ("résumés" takes
// "résumé 2025.txt"), in the name and the text.
std::optional<int> written_keyword_confidence(const PlanInput& input, std::string_view keyword) {
  const std::vector<std::string> forms = keyword_forms(lower_case(trim_white_space(keyword)));
  const auto anywhere = [&](const std::string& text) {
    return std::ranges::any_of(forms, [&](const std::string& form) { return contains_written_word(text, form); });
  };
  if (anywhere(input.lower_name)) return kKeywordInNameConfidence;
  if (input.lower_text && anywhere(*input.lower_text)) return kKeywordInTextConfidence;
  return std::nullopt;
}

// Whether the file is of one of the kinds a rule keeps ("video", "pdf image", ".mp3"): by its
// ending, or by its kind as read or as its ending gives it.
bool is_of_kind(const PlanInput& input, std::string_view kinds) {
  const std::string_view read = file_kind_word(input.classification.kind);
  const std::string_view by_ending = file_kind_word(file_kind_from_extension(input.file.ext));
  return std::ranges::any_of(split_white_space(kinds), [&](std::string_view kind) {
    if (kind.starts_with('.')) return kind.substr(1) == input.file.ext;
    return kind == read || kind == by_ending;
  });
}

// A rule that names a kind beside its keyword ("videos of the kids") takes only files of that
// kind, and only by the keyword in their name or text.
std::optional<int> rule_confidence(const PlanInput& input, const Rule& rule) {
  if (!rule.kind.empty() && !is_of_kind(input, rule.kind)) return std::nullopt;
  const std::string keyword = utf8::lossy(rule.keyword);
  if (!is_ascii(keyword)) return written_keyword_confidence(input, keyword);
  const std::vector<std::string> forms = keyword_forms(name_to_words(keyword));
  if (forms.empty()) return std::nullopt;
  const auto anywhere = [&](const std::string& words) {
    return std::ranges::any_of(forms, [&](const std::string& form) { return contains_whole_word(words, form); });
  };
  if (anywhere(input.name_words)) return kKeywordInNameConfidence;
  if (input.text_words && anywhere(*input.text_words)) return kKeywordInTextConfidence;
  if (!rule.kind.empty()) return std::nullopt;
  if (names_the_kind(input, forms)) return kKeywordInNameConfidence;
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
    FilePlan plan = build_plan(*destination, *confidence, std::move(rule_reasons), pieces);
    plan.ask_first = *confidence == kKeywordNamesTheSortConfidence;
    plan.rule_id = rule.id;
    return finalize_plan(std::move(plan), input.context.settings.reviewThreshold);
  }
  return std::nullopt;
}

}  // namespace quorvel
