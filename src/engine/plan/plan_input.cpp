/*
 * Prepares, once per file, the name and text forms that routes match keywords against, repairing
 * invalid UTF-8 before anything is split or lower-cased.
 */
#include "engine/plan/plan_input.h"

#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kRuleTextChars = 3'000;

std::string valid_text(std::string_view text) { return utf8::is_valid(text) ? std::string(text) : utf8::lossy(text); }

}  // namespace

PlanInput prepare_plan_input(const FileRecord& file, const Classification& classification,
                             std::optional<std::string_view> text, const LearningContext& context) {
  // Values go in by position, so they must keep the order of PlanInput's fields; lower_text, last
  // and left out, starts as none.
  PlanInput input{file, classification, text, context,
                  std::string(category_label(classification.category, classification.kind)),
                  valid_text(file.name), "", name_to_words(valid_text(file.stem)), std::nullopt, std::nullopt};
  input.lower_name = lower_case(input.name_text);
  // Must come before text_view() below, which prefers the repaired copy; valid text stays borrowed
  // from the caller.
  if (text && !utf8::is_valid(*text)) input.repaired_text = utf8::lossy(*text);
  if (auto valid = input.text_view()) {
    const std::string_view start = utf8::first_chars(*valid, kRuleTextChars);
    input.text_words = name_to_words(start);
    input.lower_text = lower_case(start);
  }
  return input;
}

std::optional<int64_t> file_age(const PlanInput& input) {
  if (!input.file.modified) return std::nullopt;
  return input.context.now - *input.file.modified;
}

}  // namespace quorvel
