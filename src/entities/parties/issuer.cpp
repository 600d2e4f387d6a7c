/*
 * Looks for the business that issued a document in the text above the bill-to marker. The stronger
 * evidence is a capitalised name followed by a legal form such as "Ltd" or "GmbH"; leading words
 * that don't belong to the name are stripped and the rest is cleaned. The general guess tries that
 * first and then falls back to the first line with a word that is not generic. Callers that know
 * the own business pass its key, so that it is skipped.
 */
#include "entities/parties/issuer.h"

#include <algorithm>
#include <vector>

#include "entities/parties/party_name.h"
#include "entities/parties/party_words.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

std::vector<std::string_view> split_on_commas_and_blanks(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    // Without a further separator the end becomes the text's size, which closes the last word and
    // the loop. In "Acme, Traders" the empty piece between comma and blank is dropped.
    const size_t end = std::min(text.find_first_of(", ", pos), text.size());
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

template <typename Words>
std::string join_from(const Words& words, size_t first) {
  std::string out;
  for (size_t i = first; i < words.size(); ++i) {
    if (!out.empty()) out.push_back(' ');
    out.append(words[i]);
  }
  return out;
}

// An empty key is contained in every string and so overlaps everything; the caller tests the
// name's key for emptiness first.
bool keys_overlap(std::string_view a, std::string_view b) {
  return a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos;
}

// The first line above the marker holding a word that is not generic; the whole text otherwise.
std::string_view first_party_line(std::string_view before) {
  size_t pos = 0;
  // The position may equal the size, which yields one last empty line; it has no words and so
  // can't be chosen.
  while (pos <= before.size()) {
    const size_t end = std::min(before.find('\n', pos), before.size());
    const std::string_view line = trim_white_space(before.substr(pos, end - pos));
    const auto words = split_white_space(line);
    if (std::any_of(words.begin(), words.end(), [](std::string_view w) { return !is_generic_party_word(w); })) {
      return line;
    }
    pos = end + 1;
  }
  return before;
}

bool is_initial(std::string_view word) { return word.find('.') != word.npos || utf8::char_count(word) < 3; }

// "S. K. Traders" -> "S.K.Traders": a name that begins with initials is written together. A legal
// form after the name ("Wisla Media sp. z o.o.") is no initial and keeps the name's blanks.
std::string glue_initials(const std::string& name) {
  const auto words = split_white_space(name);
  const bool has_dot = std::any_of(words.begin(), words.end(), [](std::string_view w) { return w.find('.') != w.npos; });
  const bool has_short =
      std::any_of(words.begin(), words.end(), [](std::string_view w) { return utf8::char_count(w) < 3; });
  // All conditions must hold: "S. K. Traders" has a dot, a short word and an initial in front,
  // while "J K Traders" has no dot and stays as it is.
  if (words.size() < 2 || !has_dot || !has_short || !is_initial(words.front())) return name;
  std::string glued;
  for (const std::string_view word : words) glued.append(word);
  return glued;
}

}  // namespace

// Group 1 holds one to four capitalised words and leaves out the legal form. Only blanks and
// commas may join these words, so a name can't run over a line break. The closing non-word
// character or end of text keeps "Inc" from matching inside "Income".
const Regex& company_suffix_pattern() {
  static const Regex pattern(
      R"re(\b([A-Z][A-Za-z0-9&]+(?:[ ,]+[A-Z][A-Za-z0-9&]+){0,3})[ ,]+(?:Pvt\.?\s*Ltd\.?|Private\s+Limited|LLP|Ltd\.?|Limited|Inc\.?|LLC|GmbH|Corp\.?|Corporation)(?:\W|$))re");
  return pattern;
}

std::optional<std::string> find_issuer_by_company_suffix(const BillToMatch& match,
                                                         std::optional<std::string_view> own_key) {
  std::optional<std::string> issuer;
  company_suffix_pattern().for_each(text_before_bill_to(match), [&](const RegexMatch& m) {
    const auto words = split_on_commas_and_blanks(m.group(1));
    size_t first = 0;
    while (first < words.size() && is_issuer_lead_word(lower_case(words[first]))) ++first;
    auto name = clean_party_name(join_from(words, first));
    // Returning true moves on to the next match, so a rejected name doesn't end the search; false
    // stops at the first accepted one.
    if (!name) return true;
    const std::string key = compact_name_key(*name);
    if (key.empty() || (own_key && keys_overlap(key, *own_key))) return true;
    issuer = std::move(name);
    return false;
  });
  return issuer;
}

std::optional<std::string> guess_document_issuer(const BillToMatch& match) {
  // No own key is passed, so the user's own business can be the answer here.
  if (auto issuer = find_issuer_by_company_suffix(match, std::nullopt)) return issuer;
  const auto words = split_white_space(first_party_line(text_before_bill_to(match)));
  size_t first = 0;
  while (first < words.size() && is_generic_party_word(words[first])) ++first;
  // When every word is generic, nothing is left to join and the cleaning gets an empty string.
  const auto name = clean_party_name(join_from(words, first));
  if (!name) return std::nullopt;
  return glue_initials(*name);
}

}  // namespace quorvel
