#include "search/intent/request_patterns.h"

namespace quorvel {

const Regex& make_folder_pattern() {
  static const Regex pattern(
      R"re(^(?:please\s+)?(?:make|create|add|start|set up)\s+(?:a\s+)?(?:new\s+)?(?:folder|company|client|project)\s+(?:for|called|named)\s+(.+?)\.?$)re");
  return pattern;
}

const Regex& goes_into_pattern() {
  static const Regex pattern(
      R"re(\b(?:go|goes|belong|belongs|should go|move|moves)\s+(?:in|into|inside|to|under)\b|->|=>)re");
  return pattern;
}

const Regex& standing_rule_pattern() {
  static const Regex pattern(
      R"re(^(?:put|move|send)\s+(?:anything|everything|all\s+files|all|files|stuff)\s+(?:that\s+(?:is|are)\s+)?(?:related\s+to|relating\s+to|about|with|containing|mentioning|named|called|from|for|matching)\s)re");
  return pattern;
}

const Regex& organize_verb_pattern() {
  static const Regex pattern(
      R"re(\b(?:organi[sz]e|tidy|sort|clean\s*up|clean|arrange|put|move|file|fix|gather)\b)re");
  return pattern;
}

const Regex& where_did_pattern() {
  static const Regex pattern(R"re(^where (?:did|has|have) (?:my |the )?(.+?) (?:go|gone|move|moved|end up)$)re");
  return pattern;
}

const Regex& find_pattern() {
  static const Regex pattern(
      R"re(^(?:find|show me|show|search(?: for)?|where(?:'s| is| are)?|look for|open)\s+(.+)$)re");
  return pattern;
}

}  // namespace quorvel
