#include "entities/entity/person_names.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "entities/entity/ordinary_words.h"
#include "entities/entity/person_words.h"
#include "entities/trim_chars.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kBusinessGateChars = 1500;
constexpr size_t kTitledNameChars = 600;
constexpr size_t kShortestFileNameWord = 3;
constexpr size_t kLongestName = 4;
// The owner of a document is one person; three different names mean a list of people.
constexpr size_t kTooManyNames = 3;

bool all_letters(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (!is_letter(utf8::decode_next(text, pos))) return false;
  }
  return true;
}

bool is_own_key(std::string_view key, std::span<const std::string> own_keys) {
  return std::find(own_keys.begin(), own_keys.end(), key) != own_keys.end();
}

// The word before a label, lower-cased, with everything but letters and apostrophes trimmed from
// both ends ("Father's" -> "father's").
std::string label_lead_word(std::string_view before) {
  const std::vector<std::string_view> words = split_white_space(before);
  if (words.empty()) return {};
  const std::string lower = lower_case(words.back());
  return std::string(trim_chars(lower, [](char32_t c) { return c != U'\'' && !is_letter(c); }));
}

bool is_business_document(std::string_view head) {
  const std::string lower = lower_case(head);
  for (std::string_view marker : business_document_markers()) {
    if (lower.find(marker) != std::string::npos) return true;
  }
  return false;
}

std::vector<FoundPerson> titled_persons(std::string_view window) {
  std::vector<FoundPerson> found;
  titled_person_pattern().for_each(window, [&](const RegexMatch& match) {
    if (auto name = clean_person_name(match.group(1))) {
      found.push_back({static_cast<size_t>(match.group(1).data() - window.data()), std::move(*name)});
    }
    return true;
  });
  return found;
}

bool is_file_name_person_word(const std::string& word) {
  return word.size() >= kShortestFileNameWord && all_letters(word) && !is_ordinary_word(word) &&
         !is_personal_document_word(word);
}

}  // namespace

const Regex& labelled_person_pattern() {
  static const Regex pattern(
      R"re((?i:\b(?:full[^\S\n]+name|name[^\S\n]+of[^\S\n]+(?:the[^\S\n]+)?(?:employee|candidate|student|applicant|patient|holder|insured|account[^\S\n]+holder)|(?:employee|candidate|student|applicant|patient|account[^\S\n]+holder|card[^\S\n]*holder|holder|insured|beneficiary|customer|passenger|guest|member)(?:'s)?[^\S\n]+name|name))[^\S\n]*[:\-–][^\S\n]*(?:(?i:mr|mrs|ms|miss|dr|shri|smt|kumari|master)\.?[^\S\n]+)?([A-Z][A-Za-z]+(?:[^\S\n]+[A-Z][A-Za-z]+){1,3}))re");
  return pattern;
}

const Regex& titled_person_pattern() {
  static const Regex pattern(R"re(\b(?:Mr|Mrs|Ms|Miss|Dr|Shri|Smt|Kumari)\.?[^\S\n]+([A-Z][A-Za-z]+(?:[^\S\n]+[A-Z][A-Za-z]+){1,2}))re");
  return pattern;
}

std::string capitalize_first(std::string_view word) {
  if (word.empty()) return {};
  const size_t first_end = first_char_size(word);
  return upper_case(word.substr(0, first_end)) + std::string(word.substr(first_end));
}

bool matches_own_name(std::string_view name, std::span<const std::string> own_keys) {
  if (own_keys.empty()) return false;
  if (is_own_key(compact_name_key(name), own_keys)) return true;
  for (std::string_view word : split_white_space(name)) {
    if (!is_own_key(compact_name_key(word), own_keys)) return false;
  }
  return true;
}

std::optional<std::string> clean_person_name(std::string_view text) {
  std::vector<std::string> words;
  for (std::string_view word : split_white_space(text)) {
    const std::string lower = lower_case(word);
    if (is_person_stop_word(lower) || !all_letters(lower)) break;
    // The first two words are taken even when ordinary.
    if (words.size() >= 2 && is_ordinary_word(lower)) break;
    words.push_back(capitalize_first(lower));
  }
  if (words.size() < 2 || words.size() > kLongestName) return std::nullopt;
  return fmt::format("{}", fmt::join(words, " "));
}

std::vector<FoundPerson> find_labelled_persons(std::string_view window) {
  std::vector<FoundPerson> found;
  labelled_person_pattern().for_each(window, [&](const RegexMatch& match) {
    if (is_name_label_word(label_lead_word(window.substr(0, match.start())))) return true;
    if (auto name = clean_person_name(match.group(1))) {
      found.push_back({static_cast<size_t>(match.group(1).data() - window.data()), std::move(*name)});
    }
    return true;
  });
  return found;
}

std::vector<std::string> persons_from_file_name(std::span<const std::string> words, std::span<const std::string> own_keys) {
  std::vector<std::string> names;
  std::vector<std::string> run;
  const auto close_run = [&] {
    if (!run.empty() && run.size() <= kLongestName) {
      std::string name = fmt::format("{}", fmt::join(run, " "));
      if (!matches_own_name(name, own_keys)) names.push_back(std::move(name));
    }
    run.clear();
  };
  for (const std::string& word : words) {
    if (is_file_name_person_word(word)) {
      run.push_back(capitalize_first(word));
    } else {
      close_run();
    }
  }
  close_run();
  return names;
}

std::optional<std::string> person_from_document(std::string_view text, std::span<const std::string> own_keys) {
  const std::string_view head = utf8::first_chars(text, kBusinessGateChars);
  if (is_business_document(head)) return std::nullopt;
  std::vector<FoundPerson> found = find_labelled_persons(head);
  for (FoundPerson& titled : titled_persons(utf8::first_chars(text, kTitledNameChars))) found.push_back(std::move(titled));
  if (found.empty()) return std::nullopt;
  std::set<std::string_view> distinct;
  for (const FoundPerson& person : found) distinct.insert(person.name);
  if (distinct.size() >= kTooManyNames) return std::nullopt;
  // Both windows start at the start of the text; the earliest name wins, the labelled on a tie.
  const auto earliest = std::min_element(found.begin(), found.end(),
                                         [](const FoundPerson& a, const FoundPerson& b) { return a.offset < b.offset; });
  if (matches_own_name(earliest->name, own_keys)) return std::nullopt;
  return earliest->name;
}

}  // namespace quorvel
