#include "search/intent/rule_sentence_text.h"

#include "search/intent/request_patterns.h"
#include "search/intent/rule_sentence_pattern.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {

std::optional<RuleSentenceText> rule_sentence_text(std::string_view typed) {
  std::string text(trim_white_space(utf8::lossy(typed)));
  text = rule_subject_pattern().replace_all(text, "");
  text = rule_closing_pattern().replace_all(text, "");
  text = rule_arrow_pattern().replace_all(text, " -> ");
  text = rule_name_place_pattern().replace_all(text, "");
  text = std::string(trim_white_space(text));
  if (rule_question_pattern().search(text)) return std::nullopt;
  const auto verb = rule_leading_verb_pattern().find(text);
  if (!verb) return RuleSentenceText{std::move(text), false};
  static const size_t placing = rule_leading_verb_pattern().group_number("placing");
  // "put", "move" and "send" are the sentence pattern's own; another verb is read past.
  if (verb->has(placing)) return RuleSentenceText{std::move(text), true};
  if (!destination_word_pattern().search(lower_case(text))) return std::nullopt;
  return RuleSentenceText{text.substr(verb->end()), true};
}

}  // namespace quorvel
