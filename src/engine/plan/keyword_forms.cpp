/*
 * Expands a keyword or phrase into its singular and plural spellings. Only the last word is
 * varied: "tax return" gives "tax return" and "tax returns". The given form comes first and no
 * form appears twice.
 */
#include "engine/plan/keyword_forms.h"

#include <algorithm>

namespace quorvel {
namespace {

bool ends_in_hiss(std::string_view word) {
  return word.ends_with('s') || word.ends_with('x') || word.ends_with('z') || word.ends_with("ch") ||
         word.ends_with("sh");
}

bool is_vowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// English plural and singular endings, enough for the nouns of file names: "payslip(s)",
// "tax(es)", "company/companies", "box(es)"; words of digits keep their one form.
std::vector<std::string> word_forms(std::string_view word) {
  std::vector<std::string> forms{std::string(word)};
  // The length test also protects the look at the second-last character below.
  if (word.size() < 2 || std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; })) return forms;
  if (word.ends_with("ies") && word.size() > 4) forms.push_back(std::string(word.substr(0, word.size() - 3)) + "y");
  if (word.ends_with("es") && ends_in_hiss(word.substr(0, word.size() - 2))) {
    forms.emplace_back(word.substr(0, word.size() - 2));
  }
  // Drops a plain "s", but not from "ss" words or from words of up to three letters such as "gas".
  if (word.ends_with('s') && !word.ends_with("ss") && word.size() > 3) forms.emplace_back(word.substr(0, word.size() - 1));
  // A word already ending in a single "s" gets no further plural; "pass" goes on and gives
  // "passes".
  if (word.ends_with('s') && !word.ends_with("ss")) return forms;
  // After a vowel the "y" stays: "key" gives "keys", "company" gives "companies".
  if (word.ends_with('y') && !is_vowel(word[word.size() - 2])) {
    forms.push_back(std::string(word.substr(0, word.size() - 1)) + "ies");
  } else {
    forms.push_back(std::string(word) + (ends_in_hiss(word) ? "es" : "s"));
  }
  return forms;
}

}  // namespace

std::vector<std::string> keyword_forms(std::string_view words) {
  if (words.empty()) return {};
  const size_t last = words.rfind(' ') + 1;  // 0 when there is one word
  std::vector<std::string> forms;
  for (const std::string& form : word_forms(words.substr(last))) {
    std::string whole = std::string(words.substr(0, last)) + form;
    if (std::ranges::find(forms, whole) == forms.end()) forms.push_back(std::move(whole));
  }
  return forms;
}

}  // namespace quorvel
