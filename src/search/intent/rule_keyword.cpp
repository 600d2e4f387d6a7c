#include "search/intent/rule_keyword.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <vector>

#include "entities/entity/ordinary_words.h"
#include "entities/parties/known_brands.h"
#include "search/intent/rule_keyword_words.h"
#include "search/intent/rule_kind.h"
#include "search/intent/sentence_phrases.h"
#include "search/intent/sentence_tokens.h"
#include "search/intent/rule_keyword_patterns.h"
#include "search/search/search_words.h"
#include "understand/kinds/doc_category.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

using Words = std::vector<std::string_view>;

constexpr std::array<std::string_view, 8> kStandardFolders = {"documents", "downloads", "desktop", "pictures",
                                                              "music",     "videos",    "movies",  "home"};

bool is_one_of(std::string_view word, std::span<const std::string_view> table) {
  return std::ranges::find(table, lower_case(word)) != table.end();
}

// The typed text the words cover, spacing inside kept.
std::string_view span_of(const Words& words) {
  if (words.empty()) return {};
  const char* end = words.back().data() + words.back().size();
  return {words.front().data(), static_cast<size_t>(end - words.front().data())};
}

void drop_trailing_filler(Words& words) {
  while (!words.empty() && is_one_of(words.back(), keyword_filler_words())) words.pop_back();
}

void drop_leading_words(Words& words) {
  while (!words.empty() && is_one_of(words.front(), keyword_leading_words())) words.erase(words.begin());
}

// "Invoices from Tidewater" concerns Tidewater: the words after the first relation word.
Words party_after_relation(const Words& words) {
  static const size_t party = keyword_party_pattern().group_number("party");
  const auto match = keyword_party_pattern().find(span_of(words));
  if (!match) return words;
  return split_white_space(match->group(party));
}

bool has_two_letters(std::string_view word) {
  return std::ranges::count_if(word, [](unsigned char c) { return c >= 0x80 || std::isalpha(c); }) >= 2;
}

// The sentence's own verbs, which may be all a keyword part holds ("Stuff goes to Archive"
// read "goes" before the grammar took the verb of going).
bool is_sentence_verb(std::string_view word) {
  return is_one_of(word, going_verbs()) || is_one_of(word, modal_words()) || is_one_of(word, placing_verbs());
}

bool is_grammar_verb(std::string_view word) {
  return is_one_of(word, placing_verbs()) || is_one_of(word, sorting_verbs()) || is_one_of(word, keeping_verbs());
}

// "sorting", "moving", "putting": a verb of the grammar in its -ing form, which says what is done
// with files ("pause sorting invoices into Finance"), not what they carry.
bool is_verb_in_progress(std::string_view word) {
  const std::string lower = lower_case(word);
  if (!lower.ends_with("ing") || lower.size() < 6) return false;
  const std::string stem = lower.substr(0, lower.size() - 3);
  const bool doubled = stem[stem.size() - 1] == stem[stem.size() - 2];
  return is_grammar_verb(stem) || is_grammar_verb(stem + "e") ||
         (doubled && is_grammar_verb(stem.substr(0, stem.size() - 1)));
}

// Words before a kind of document name a party when they are written as a name: "Harbor Trust"
// or "Amazon"; "Bank" at the start of a sentence is capitalised only by its place there, and "Q3"
// is no name.
bool written_as_party(const Words& words, bool starts_sentence) {
  const std::string_view text = span_of(words);
  if (!names_a_party(text) || std::ranges::none_of(words, has_two_letters)) return false;
  if (!starts_sentence || words.size() > 1) return true;
  return match_known_brand(name_to_words(text)).has_value() || !is_ordinary_word(lower_case(text));
}

// "videos of the kids", "pdfs from Acme": a kind of file before "of" or a relation word, and at
// least one word after it, which are left in `words`.
std::optional<std::string> take_leading_kind(Words& words) {
  const auto leading = [](std::string_view w) { return is_one_of(w, keyword_leading_words()); };
  const auto first = std::ranges::find_if_not(words, leading);
  if (words.end() - first < 3) return std::nullopt;
  std::optional<std::string> kind = rule_kind_of(*first);
  if (!kind) return std::nullopt;
  Words rest(first, words.end());
  if (lower_case(rest[1]) == "of") {
    words.assign(rest.begin() + 2, rest.end());
    return kind;
  }
  Words party = party_after_relation(rest);
  if (party.size() == rest.size()) return std::nullopt;
  words = std::move(party);
  return kind;
}

// "W-2 forms", "Acme .pdf": a kind of file after the keyword, taken off `words`.
std::optional<std::string> take_trailing_kind(Words& words) {
  if (words.size() < 2) return std::nullopt;
  std::optional<std::string> kind = rule_kind_of(words.back());
  if (kind) words.pop_back();
  return kind;
}

// A keyword typed in quotes ("“Q3 report” goes to Reports") is taken as written.
bool is_quoted(std::string_view part, std::string_view sentence) {
  const size_t at = static_cast<size_t>(part.data() - sentence.data());
  if (part.data() < sentence.data() || at == 0 || at > sentence.size()) return false;
  const std::string_view before = sentence.substr(0, at);
  return before.ends_with('"') || before.ends_with('\'') || before.ends_with("\u201c");
}

// The keyword's words as typed, each quoted or bracketed part without its quotes ("Acme’s
// “draft”" is Acme’s draft), decorations left out.
std::string without_quotes(std::string_view keyword) {
  std::string words;
  size_t end = 0;
  for (const Token& token : tokenize_sentence(keyword)) {
    if (token.is(TokenKind::Decoration)) continue;
    if (!words.empty() && token.start > end) words += ' ';
    words += token.text;
    end = token.end;
  }
  return words;
}

// The keyword as a rule keeps it: without quotes or brackets, apostrophes written straight; a
// kind of file named alone by its ending ("mp4s") is that ending, as ".mp4 files" is.
std::string kept_keyword(std::string_view keyword, bool has_kind) {
  const std::string words = without_quotes(keyword);
  const std::optional<std::string> ending = has_kind ? std::nullopt : rule_kind_of(words);
  if (ending && ending->starts_with('.') && !words.starts_with('.')) return *ending;
  return straight_apostrophes(words);
}

}  // namespace

RuleWhat read_rule_what(std::string_view part, std::string_view sentence) {
  if (is_quoted(part, sentence)) return {kept_keyword(part, false), ""};
  Words words = split_white_space(part);
  drop_trailing_filler(words);
  std::optional<std::string> kind = take_leading_kind(words);
  if (!kind) words = party_after_relation(words);
  drop_trailing_filler(words);
  drop_leading_words(words);
  if (!kind) kind = take_trailing_kind(words);
  if (words.size() > 1 && is_one_of(words.back(), keyword_kind_words())) {
    Words before(words.begin(), words.end() - 1);
    const bool starts_sentence = before.front().data() == trim_white_space(sentence).data();
    if (written_as_party(before, starts_sentence)) words = std::move(before);
  }
  return {kept_keyword(span_of(words), kind.has_value()), kind.value_or("")};
}

bool joins_keywords(std::string_view part, std::string_view sentence) {
  return !is_quoted(part, sentence) && keyword_join_pattern().search(part);
}

bool keyword_names_files(std::string_view keyword) {
  const Words words = split_white_space(keyword);
  if (std::ranges::any_of(words, [](std::string_view w) {
        return is_one_of(w, keyword_condition_words()) || is_verb_in_progress(w);
      })) {
    return false;
  }
  const bool says_nothing = std::ranges::all_of(words, [](std::string_view w) {
    return is_one_of(w, keyword_filler_words()) || is_one_of(w, keyword_leading_words()) ||
           is_sentence_verb(w);
  });
  return !says_nothing && !is_one_of(keyword, kStandardFolders);
}

bool names_a_party(std::string_view keyword) {
  const std::string lower = lower_case(keyword);
  if (lower == keyword || find_search_filter(lower)) return false;
  const std::string key = compact_name_key(keyword);
  for (uint8_t value = 0; value < static_cast<uint8_t>(DocCategory::ByKind); ++value) {
    const auto category = static_cast<DocCategory>(value);
    if (key == compact_name_key(category_label(category, FileKind::Other)) ||
        key == compact_name_key(category_folder_name(category, FileKind::Other))) {
      return false;
    }
  }
  return true;
}

}  // namespace quorvel
