// The rule-sentence pattern, one line of the pattern a line; (?x) makes the line breaks between
// the parts insignificant.
#include "search/intent/rule_sentence_pattern.h"

namespace quorvel {

const Regex& rule_sentence_pattern() {
  static const Regex pattern(
      "(?ix)^\\s*\n"
      "(?:put\\s+|move\\s+|send\\s+)?\n"
      "(?:anything|everything|all\\s+files|all|files|stuff)?\\s*\n"
      "(?:that\\s+(?:is|are)\\s+)?\n"
      "(?:related\\s+to|relating\\s+to|about|with|containing|mentioning|named|called|from|for|matching)?\\s*\n"
      "[\"\u201c']?(?P<kw>[^\"\u201d']+?)[\"\u201d']?\\s+\n"
      "(?:files?\\s+)?\n"
      "(?:(?:should|must|always)\\s+)?\n"
      "(?:(?:goes|go|move|moves|belongs?|lives?|lands?)\\s+)?\n"
      "(?:->|=>|into|inside|in|to|under|within)\\s+\n"
      "(?:my\\s+|the\\s+)?\n"
      "[\"\u201c']?(?P<dest>[^\"\u201d']+?)[\"\u201d']?\n"
      "(?:\\s+folder|\\s+directory)?\\s*\\.?\\s*$");
  return pattern;
}

const Regex& keyword_party_pattern() {
  static const Regex pattern(
      "(?i)^\\S.*?\\s(?:related\\s+to|relating\\s+to|about|with|containing|mentioning|named|called|from|for|"
      "matching)\\s+(?P<party>\\S.*)$");
  return pattern;
}

}  // namespace quorvel
