/*
 * Cuts a party name out of raw text in stages: leading punctuation and one label go, words are
 * collected until something ends the name, trailing legal suffixes go, and the rest is refused or
 * joined and perhaps title-cased. The word lists decide where a name ends. Collected words are
 * views into the caller's text until clean_party_name copies them.
 */
#include "entities/parties/party_name.h"

#include <algorithm>
#include <vector>

#include "entities/parties/party_words.h"
#include "entities/trim_chars.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMaxNameWords = 6;
constexpr size_t kStreetNameAfterWords = 3;
constexpr size_t kLongestUntitledName = 4;

bool not_alnum(char32_t c) { return !is_letter_or_digit(c); }

// Removes one leading label that stands as a word of its own ("Name:" but not "Namecheap").
std::string_view drop_leading_label(std::string_view text) {
  for (const std::string_view label : kLeadingLabels) {
    if (text.size() < label.size()) continue;
    const bool same = std::equal(label.begin(), label.end(), text.begin(),
                                 [](char l, char t) { return l == ascii_lower(t); });
    if (!same) continue;
    const std::string_view rest = text.substr(label.size());
    // A letter or digit right after the label means a longer word, so "Namecheap" keeps its start
    // and the next label is tried.
    if (!rest.empty() && is_letter_or_digit(first_char(rest))) continue;
    return drop_leading(rest, not_alnum);
  }
  return text;
}

// The lower-cased run of letters and digits a word starts with ("gstin" for "GSTIN/UIN").
std::string leading_alnum_run(std::string_view word) {
  size_t end = 0;
  while (end < word.size()) {
    size_t next = end;
    if (!is_letter_or_digit(utf8::decode_next(word, next))) break;
    // Moves only past a whole accepted character, so the cut never falls inside a UTF-8 sequence.
    end = next;
  }
  return lower_case(word.substr(0, end));
}

bool has_ascii_digit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> collect_name_words(std::string_view text) {
  std::vector<std::string_view> words;
  for (const std::string_view piece : split_white_space(text)) {
    // Read from the raw piece, because the trimming below removes the ":" or "," that marks the
    // last word.
    const bool ends_item = piece.ends_with(':') || piece.ends_with(',');
    const auto outside_word = [](char32_t c) { return !is_letter_or_digit(c) && c != U'&' && c != U'.'; };
    std::string_view word = drop_trailing(drop_leading(piece, outside_word), outside_word);
    while (word.ends_with('.')) word.remove_suffix(1);
    if (word.empty() || has_ascii_digit(word)) break;
    const std::string run = leading_alnum_run(word);
    // Tested before the label stop words, which also hold "road" and "street"; the other order
    // would keep the street's name. "Acme Traders MG Road" has three words collected, so "MG"
    // goes; "Acme MG Road" has two and keeps it.
    if (is_street_word(run)) {
      if (words.size() >= kStreetNameAfterWords) words.pop_back();
      break;
    }
    if (is_label_stop_word(run)) break;
    words.push_back(word);
    if (ends_item || words.size() == kMaxNameWords) break;
  }
  while (!words.empty() && is_company_suffix_word(lower_case(words.back()))) words.pop_back();
  return words;
}

bool is_single_char(std::string_view word) { return first_char_size(word) == word.size(); }

// True when every letter of the text is a capital.
bool all_letters_upper(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = utf8::decode_next(text, pos);
    if (is_letter(c) && !is_upper_case(c)) return false;
  }
  return true;
}

std::string join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out.push_back(' ');
    out += word;
  }
  return out;
}

}  // namespace

std::string title_case_word(std::string_view word) {
  const size_t length = utf8::char_count(word);
  if ((length == 2 || length == 3) && !is_small_title_word(upper_case(word))) return std::string(word);
  if (word.empty()) return "";
  const size_t first = first_char_size(word);
  return upper_case(word.substr(0, first)) + lower_case(word.substr(first));
}

std::optional<std::string> clean_party_name(std::string_view candidate) {
  const std::string_view text = drop_leading_label(drop_leading(candidate, not_alnum));
  const std::vector<std::string_view> found = collect_name_words(text);
  if (found.empty()) return std::nullopt;
  const auto singles = static_cast<size_t>(std::count_if(found.begin(), found.end(), is_single_char));
  // Refuses when half or more of the words are single characters, "&" included: "A B C Traders"
  // gives 6 >= 4, while "Acme & Sons" gives 2 < 3 and passes.
  if (2 * singles >= found.size()) return std::nullopt;
  std::vector<std::string> words(found.begin(), found.end());
  const std::string joined = join(words);
  // The length is in bytes, blanks included: "IBM" stays, "THE BOOK" has 8 and becomes "The Book".
  // One lower-case letter anywhere keeps the whole name as written.
  if (!all_letters_upper(joined) || joined.size() <= kLongestUntitledName) return joined;
  for (std::string& word : words) word = title_case_word(word);
  return join(words);
}

bool is_generic_party_word(std::string_view word) {
  const std::string_view core = drop_trailing(drop_leading(word, not_alnum), not_alnum);
  return core.empty() || is_generic_party_word_entry(lower_case(core));
}

}  // namespace quorvel
