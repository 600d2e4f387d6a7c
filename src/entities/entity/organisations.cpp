#include "entities/entity/organisations.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "entities/entity/ordinary_words.h"
#include "entities/entity/organisation_words.h"
#include "entities/parties/party_words.h"
#include "entities/trim_chars.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// The company name of one suffixed match: leading document words ("Receipt", "Tax Invoice") and
// trailing business words dropped; a single word only when it is not an ordinary word.
std::optional<std::string> company_name(std::string_view words_text) {
  std::vector<std::string_view> words = split_white_space(words_text);
  const auto lead = std::find_if_not(words.begin(), words.end(),
                                     [](std::string_view word) { return is_issuer_lead_word(lower_case(word)); });
  words.erase(words.begin(), lead);
  while (words.size() > 1 && is_business_suffix_word(lower_case(words.back()))) words.pop_back();
  const std::string name = fmt::format("{}", fmt::join(words, " "));
  if (name.find(' ') != std::string::npos) return name;
  if (name.empty() || is_ordinary_word(name)) return std::nullopt;
  return name;
}

// The first word of the text after a match, lower-cased and trimmed to letters and digits.
std::string next_word(std::string_view rest) {
  const std::vector<std::string_view> words = split_white_space(rest);
  if (words.empty()) return {};
  return lower_case(trim_chars(words.front(), [](char32_t c) { return !is_letter_or_digit(c); }));
}

bool has_company_form(const std::vector<std::string_view>& words) {
  for (std::string_view word : words) {
    while (word.ends_with('.')) word.remove_suffix(1);
    if (is_company_form_word(lower_case(word))) return true;
  }
  return false;
}

}  // namespace

const Regex& suffixed_company_pattern() {
  static const Regex pattern(
      R"re(\b([A-Z][A-Za-z0-9&]{2,}(?:\h+[A-Z][A-Za-z0-9&]+){0,2})\h+(?:Pvt\.?\h*Ltd\.?|Private\h+Limited|LLP|Ltd\.?|Limited|Inc\.?|LLC|Technologies|Solutions|Infotech|Software|Labs|Studios?)\b)re");
  return pattern;
}

const Regex& institution_pattern() {
  static const Regex pattern(
      R"re(\b((?:[A-Z][A-Za-z0-9&.']*\s+){0,4}(?:School|College|University|Academy|Institute|Vidyalaya|Polytechnic|Bank|Hospital|Clinic|Diagnostics|Ministry|Department|Municipal Corporation|Municipality|Authority|Commission|Trust|Foundation|Society|Council|Association))\b)re");
  return pattern;
}

std::vector<Organisation> organisations_in_window(std::string_view window) {
  std::vector<Organisation> found;
  suffixed_company_pattern().for_each(window, [&](const RegexMatch& match) {
    if (auto name = company_name(match.group(1))) found.push_back({std::move(*name), EntityKind::Company});
    return true;
  });
  institution_pattern().for_each(window, [&](const RegexMatch& match) {
    const std::string_view name = trim_white_space(match.group(1));
    const std::vector<std::string_view> words = split_white_space(name);
    if (words.size() < 2 || is_institution_label_word(next_word(window.substr(match.end())))) return true;
    if (has_company_form(words) || lower_case(name).starts_with("cbse")) return true;
    found.push_back({std::string(name), institution_kind(lower_case(words.back()))});
    return true;
  });
  return found;
}

}  // namespace quorvel
