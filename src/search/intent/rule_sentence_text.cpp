#include "search/intent/rule_sentence_text.h"

#include "search/intent/request_patterns.h"
#include "search/intent/rule_sentence_pattern.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Closing marks, however many, and a closing bracket with none opened before it
// ("(into Finance/Receipts)" has its opening one read as part of the keyword).
std::string without_closing_marks(std::string text) {
  for (;;) {
    std::string shorter = rule_trailing_marks_pattern().replace_all(text, "");
    if (shorter.ends_with(')') && shorter.find('(') == std::string::npos) shorter.pop_back();
    if (shorter == text) return text;
    text = std::move(shorter);
  }
}

bool is_question_or_search(const std::string& text) {
  if (rule_question_pattern().search(text)) return true;
  return rule_search_verb_pattern().search(text) && !rule_sentence_verb_pattern().search(text);
}

}  // namespace

std::optional<RuleSentenceText> rule_sentence_text(std::string_view typed) {
  std::string text(trim_white_space(utf8::lossy(typed)));
  text = rule_subject_pattern().replace_all(text, "");
  // "… for me, please!" closes with more than one courtesy: take them off until none is left.
  for (std::string before; before != text;) {
    before = text;
    text = rule_closing_pattern().replace_all(without_closing_marks(std::move(text)), "");
  }
  text = rule_arrow_pattern().replace_all(text, " -> ");
  text = rule_name_place_pattern().replace_all(text, "");
  text = std::string(trim_white_space(text));
  if (is_question_or_search(text)) return std::nullopt;
  const auto verb = rule_leading_verb_pattern().find(text);
  if (!verb) return RuleSentenceText{std::move(text), false, false};
  static const size_t placing = rule_leading_verb_pattern().group_number("placing");
  static const size_t keeping = rule_leading_verb_pattern().group_number("keeping");
  // Another verb ("sort", "tidy up") places files only when a word of going follows it.
  const bool leads = verb->has(placing) || verb->has(keeping);
  if (!leads && !destination_word_pattern().search(lower_case(text))) return std::nullopt;
  return RuleSentenceText{text.substr(verb->end()), !verb->has(keeping), leads};
}

}  // namespace quorvel
