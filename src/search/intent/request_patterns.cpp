/*
 * Regular expressions that sort typed requests by their wording. Those for making a folder, asking
 * where something went and finding must fit the whole request and capture the name or search words
 * as group 1; the destination and organise-verb patterns match anywhere in it.
 */
#include "search/intent/request_patterns.h"

namespace quorvel {

const Regex& make_folder_pattern() {
  static const Regex pattern(
      R"re(^(?:please\s+)?(?:make|create|add|start|set up)\s+(?:a\s+)?(?:new\s+)?(?:folder|company|client|project)\s+(?:for|called|named)\s+(.+?)\.?$)re");
  return pattern;
}

const Regex& destination_word_pattern() {
  // The words need white space on both sides, the arrows none: "pdfs->Work" matches.
  static const Regex pattern(R"re(\s(?:into|to|inside|under)\s|->|=>)re");
  return pattern;
}

const Regex& own_places_pattern() {
  static const Regex pattern(
      R"re((?i)^(?:(?:their|its|the|my|right|correct|proper|appropriate|own|respective|usual|best)\s+)*(?:folders?|places?|order|categories|subfolders)$)re");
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
  // "show me" stands before "show", or "show me invoices" would capture "me invoices".
  static const Regex pattern(
      R"re(^(?:find|show me|show|search(?: for)?|where(?:'s| is| are)?|look for|open)\s+(.+)$)re");
  return pattern;
}

}  // namespace quorvel
