// The rule-sentence patterns, one line of the pattern a line; (?x) makes the line breaks between
// the parts insignificant.
#include "search/intent/rule_sentence_pattern.h"

#include <string>
#include <string_view>

namespace quorvel {
namespace {

// The sentence with `link` between its keyword and its destination. A full stop after a dot ends
// the folder ("~/Documents/.."), not the sentence.
std::string sentence_pattern(std::string_view link) {
  return std::string(
             "(?ix)^\\s*\n"
             "(?:anything|everything|all\\s+files|all|files|stuff)?\\s*\n"
             "(?:that\\s+(?:is|are)\\s+)?\n"
             "(?:related\\s+to|relating\\s+to|about|with|containing|mentioning|named|called|from|for|matching)?\\s*\n"
             "[\"\u201c']?(?P<kw>[^\"\u201d']+?)[\"\u201d']?\\s+\n"
             "(?:files?\\s+)?\n"
             "(?:(?:should|must|always|needs?|ha(?:s|ve))\\s+)?\n") +
         std::string(link) +
         "(?:my\\s+|the\\s+)?\n"
         "[\"\u201c'\u00ab]?(?P<dest>[^\"\u201d'\u00bb]+?)[\"\u201d'\u00bb]?\n"
         "(?:\\s+folder|\\s+directory)?\\s*(?:(?<!\\.)\\.)?\\s*$";
}

}  // namespace

const Regex& rule_sentence_pattern() {
  static const Regex pattern(sentence_pattern(
      "(?:(?:goes|go|move|moves|belongs?|lives?|lands?)\\s+)?\n"
      "(?:->|=>|into|inside|in|to|under|within)\\s+\n"));
  return pattern;
}

const Regex& rule_sentence_verb_pattern() {
  static const Regex pattern(sentence_pattern(
      "(?:(?:to\\s+)?(?:goes|go|move|moves|belongs?|lives?|lands?)\\s+(?:into|inside|in|to|under|within)|->|=>)\\s+\n"));
  return pattern;
}

const Regex& keyword_party_pattern() {
  static const Regex pattern(
      "(?i)^\\S.*?\\s(?:related\\s+to|relating\\s+to|about|with|containing|mentioning|named|called|from|for|"
      "matching)\\s+(?P<party>\\S.*)$");
  return pattern;
}

const Regex& keyword_join_pattern() {
  static const Regex pattern("(?i)\\s(?:and|or|&|\\+)\\s|,");
  return pattern;
}

const Regex& rule_subject_pattern() {
  static const Regex pattern(
      "(?ix)^(?:\n"
      "(?:i\\s+(?:want|need|would\\s+like)|i['\u2019]d\\s+like|please|kindly|can\\s+you|could\\s+you|would\\s+you|\n"
      "will\\s+you|let['\u2019]s|let\\s+us|always|from\\s+now\\s+on|in\\s+(?:the\\s+)?future|make\\s+sure)\n"
      "(?:\\s+(?:to|that))?\\s*,?\\s+)+");
  return pattern;
}

const Regex& rule_trailing_marks_pattern() {
  static const Regex pattern("[\\s,;:\u2026]+$|(?<=[^\\s./])\\.{3}\\s*$");
  return pattern;
}

const Regex& rule_closing_pattern() {
  // The closing words, then a "!" or "?", or a full stop at most; or the marks alone.
  static const std::string words =
      "[\\s,]+(?:please|many\\s+thanks|thanks(?:\\s+a\\s+lot)?|thank\\s+you(?:\\s+(?:very|so)\\s+much)?|cheers|"
      "for\\s+me)";
  static const Regex pattern("(?i)(?:" + words + ")?\\s*[!?]+\\s*$|" + words + "\\s*\\.?\\s*$");
  return pattern;
}

const Regex& rule_arrow_pattern() {
  static const Regex pattern("\\s*(?:-+>|=+>|[\u2014\u2013]+>|\u2192|\u21d2|\u27f6|\u27f9|\u2794|\u279c)\\s*");
  return pattern;
}

const Regex& rule_name_place_pattern() {
  static const Regex pattern(
      "(?i)\\s+in\\s+(?:(?:the|its|their|a)\\s+(?:file\\s*)?(?:names?|titles?)|(?:(?:the|its|their)\\s+)?file\\s*names?)"
      "(?=\\s|$)");
  return pattern;
}

const Regex& rule_question_pattern() {
  static const Regex pattern(
      "(?i)^(?:(?:where|what|which|who|why|when|how|is|are|do|does|did|can|could|would|will)\\s|"
      "(?:what|where|who|how)['\u2019]s\\s)");
  return pattern;
}

const Regex& rule_search_verb_pattern() {
  static const Regex pattern("(?i)^(?:find|show|search|look|open)\\s");
  return pattern;
}

const Regex& rule_misread_folder_pattern() {
  static const Regex pattern(
      "(?i)\\\\|^[a-z]:|^(?:to|into|onto|inside|within)(?:\\s|$)|"
      "(?:^|\\s)(?:goes|go|belongs?|lives?|lands?)\\s+(?:into|inside|in|to|under|within)(?:\\s|$)|->|=>|"
      // A second clause after a folder named in words ("…, then pause", "… because I need them",
      // "… and receipts to Receipts"); a path may hold such words. Or a folder text
      // of nothing but quotes and blanks.
      "^(?![~/]).*?(?:[,;]|\\s(?:because|then|since|so\\s+(?:that|i|we|you|they|it))\\s|"
      "\\sand\\s+(?:\\S+\\s+){1,3}(?:to|into|in|under)\\s)|"
      "^[\\s\"'\u201c\u201d\u2018\u2019\u00ab\u00bb\u2039\u203a]*$");
  return pattern;
}

const Regex& rule_leading_verb_pattern() {
  static const Regex pattern(
      "(?i)^(?:(?P<placing>put|move|send|place|drop)|(?P<keeping>keep|store|save|stash|archive)|organi[sz]e|"
      "tidy(?:\\s+up)?|sort(?:\\s+out)?|clean\\s*up|clean|arrange|file|gather)\\s+");
  return pattern;
}

}  // namespace quorvel
