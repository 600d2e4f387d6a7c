/*
 * Finds the party inside a rule's keyword, and the marks of several keywords.
 */
#include "search/intent/rule_keyword_patterns.h"

namespace quorvel {

const Regex& keyword_party_pattern() {
  static const Regex pattern(
      "(?i)^\\S.*?\\s(?:related\\s+to|relating\\s+to|about|with|containing|mentioning|named|called|from|for|"
      "matching)\\s+(?P<party>\\S.*)$");
  return pattern;
}

// Words and signs need blanks around them, a comma none: "R&D" stays one keyword.
const Regex& keyword_join_pattern() {
  static const Regex pattern("(?i)\\s(?:and|or|&|\\+)\\s|,");
  return pattern;
}

}  // namespace quorvel
