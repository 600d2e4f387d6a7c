/*
 * Turns the names and texts of files into a short ranked list of folder candidates. Each file adds
 * sightings to one MentionTable: words of its name, the person its text is about, and
 * organisations found in either. Folding then merges longer and shorter forms of a name and the
 * document owner is dropped, which needs the sightings of the whole run and so follows the last
 * file. What is left passes through build_candidate, which applies the file minimum, the kept-out
 * checks and the rules for filing without asking, before sorting and cutting.
 */
#include "companies/company_candidates.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <fmt/format.h>

#include "companies/mention_table.h"
#include "entities/entity/ordinary_words.h"
#include "entities/entity/organisations.h"
#include "entities/entity/person_names.h"
#include "entities/entity/person_words.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMaxCandidates = 10;
constexpr size_t kMaxExamples = 3;
constexpr size_t kShortestFileNameWord = 5;
// The person recognisers read at most the first 1,500 characters of a text.
constexpr size_t kPersonWindowChars = 1500;
// Counted in characters and applied to the file name and the text separately, so a long name takes
// nothing from the text's share.
constexpr size_t kOrganisationWindowChars = 400;
// A file naming this many organisations or more is a list: its sightings are weak and kindless.
constexpr size_t kManyOrganisations = 3;
constexpr size_t kShortestExcludedPrefix = 3;
// In bytes. A shorter known key would shut out too much: "blue" as a company would otherwise keep
// "bluepeak" from being offered.
constexpr size_t kShortestContainedKnownKey = 5;
constexpr uint64_t kAutoLeastFiles = 8;
constexpr size_t kAutoLeastGroups = 2;

// Lower-cased runs of letters and digits, split at everything else: "Rahul_Verma-CV2.pdf" gives
// rahul, verma, cv2 and pdf. The extension comes back as a word like the others.
std::vector<std::string> file_name_words(std::string_view file_name) {
  const std::string lower = lower_case(file_name);
  std::vector<std::string> words;
  std::string word;
  for (size_t pos = 0; pos < lower.size();) {
    const size_t start = pos;
    // decode_next moves pos past the character, so start to pos covers all its bytes and a
    // multi-byte letter is copied whole.
    if (is_letter_or_digit(utf8::decode_next(lower, pos))) {
      word.append(lower, start, pos - start);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool has_letter(std::string_view word) {
  for (size_t pos = 0; pos < word.size();) {
    if (is_letter(utf8::decode_next(word, pos))) return true;
  }
  return false;
}

// A word after one of these in a file name names a place ("trip to Lisbon", "flat in Porto").
bool follows_place_word(const std::vector<std::string>& words, size_t at) {
  static constexpr std::array<std::string_view, 7> kPlaceWords = {"to", "in", "at", "near", "around", "via", "visiting"};
  return at > 0 && std::ranges::find(kPlaceWords, words[at - 1]) != kPlaceWords.end();
}

// The length is in bytes, so an accented letter counts for more than one. "labs" is too short at
// 4, and a single ASCII digit rules a word out, as in "v2024".
bool is_file_name_company_word(const std::string& word) {
  return word.size() >= kShortestFileNameWord && !is_ordinary_word(word) && has_letter(word) &&
         std::none_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void collect_from_file_name(MentionTable& table, const std::string& path, const std::vector<std::string>& words,
                            const std::vector<std::string>& own_keys) {
  // One such word anywhere hands the whole name to person recognition. The return below holds even
  // when no person is found, so the other words of a personal document don't become weak
  // companies.
  if (std::any_of(words.begin(), words.end(), [](const std::string& w) { return is_personal_document_word(w); })) {
    for (const std::string& name : persons_from_file_name(words, own_keys)) {
      add_mention(table, name, path, false, EntityKind::Person);
    }
    return;
  }
  // A client named only in file names ("bluepeak_invoice_march.pdf") collects its files here.
  for (size_t at = 0; at < words.size(); ++at) {
    if (is_file_name_company_word(words[at]) && !follows_place_word(words, at)) {
      add_mention(table, capitalize_first(words[at]), path, false, std::nullopt);
    }
  }
}

void collect_organisations(MentionTable& table, const std::string& path, std::string_view file_name,
                           const std::optional<std::string>& head) {
  std::vector<Organisation> found = organisations_in_window(utf8::first_chars(file_name, kOrganisationWindowChars));
  if (head) {
    for (Organisation& item : organisations_in_window(utf8::first_chars(*head, kOrganisationWindowChars))) {
      found.push_back(std::move(item));
    }
  }
  // Equal names shrink to their first sighting: a company before an institution, the file name
  // before the text.
  std::stable_sort(found.begin(), found.end(), [](const Organisation& a, const Organisation& b) { return a.name < b.name; });
  std::vector<Organisation> distinct;
  for (Organisation& item : found) {
    // Names are compared by match key, so neighbours that differ only in case or spacing, such as
    // "ACME CO" and "Acme Co", count once towards the limit below.
    if (!distinct.empty() && compact_name_key(distinct.back().name) == compact_name_key(item.name)) continue;
    distinct.push_back(std::move(item));
  }
  // Two organisations still give strong sightings with their kinds. A third makes all of them
  // weak, and a name seen only in such files then needs three files instead of two.
  const bool few = distinct.size() < kManyOrganisations;
  for (const Organisation& item : distinct) {
    add_mention(table, item.name, path, few, few ? item.kind : std::nullopt);
  }
}

void collect_file(MentionTable& table, const std::string& path, const std::optional<std::string>& text,
                  const std::vector<std::string>& own_keys) {
  // A path need not be valid UTF-8, so it is converted before anything decodes its characters.
  const std::string file_name = utf8::lossy(std::filesystem::path(path).filename().string());
  collect_from_file_name(table, path, file_name_words(file_name), own_keys);
  std::optional<std::string> head;
  if (text) head = utf8::lossy(utf8::first_chars(*text, kPersonWindowChars));
  // A file without text still counts through its name; only the person lookup is skipped.
  if (head) {
    if (auto person = person_from_document(*head, own_keys)) add_mention(table, *person, path, true, EntityKind::Person);
  }
  collect_organisations(table, path, file_name, head);
}

KeySet collect_known_keys(const std::vector<CompanyContext>& known) {
  KeySet keys;
  for (const CompanyContext& company : known) {
    keys.insert(company.key);
    keys.insert(company.aliases.begin(), company.aliases.end());
  }
  return keys;
}

bool is_kept_out(const std::string& key, const Mention& mention, const KeySet& known, const KeySet& dismissed,
                 const KeySet& excluded, const std::vector<std::string>& own_keys) {
  if (known.contains(key) || dismissed.contains(key)) return true;
  for (const std::string& prefix : excluded) {
    // The excluded key "aws" keeps out "awsometech", while "ab" is too short to keep out "abacus".
    if (prefix.size() >= kShortestExcludedPrefix && key.starts_with(prefix)) return true;
  }
  // "Bluepeak Labs" is not offered when "Bluepeak" is already a company.
  for (std::string_view word : split_white_space(mention.name)) {
    if (known.contains(compact_name_key(word))) return true;
  }
  // The loop above compares whole words. This one finds a known key inside a run-together name:
  // "orbitbluepeak" holds "bluepeak".
  const std::string name_key = compact_name_key(mention.name);
  for (const std::string& known_key : known) {
    if (known_key.size() >= kShortestContainedKnownKey && name_key.find(known_key) != std::string::npos) return true;
  }
  return matches_own_name(mention.name, own_keys);
}

std::optional<CompanyCandidate> build_candidate(const std::string& key, const Mention& mention, const KeySet& known,
                                                const KeySet& dismissed, const KeySet& excluded,
                                                const std::vector<std::string>& own_keys) {
  const bool person = mention.kind == EntityKind::Person;
  const bool several_words = mention.name.find(' ') != std::string::npos;
  // The || binds before the ?:, so a strong sighting or a person's full name needs two files and
  // anything else three. "Rahul Verma" on two file names passes; "Vikram" has to wait for a third.
  const size_t least_files = mention.strong || (person && several_words) ? 2 : 3;
  if (mention.paths.size() < least_files) return std::nullopt;
  if (is_kept_out(key, mention, known, dismissed, excluded, own_keys)) return std::nullopt;

  CompanyCandidate candidate;
  candidate.name = mention.name;
  candidate.files = mention.paths.size();
  for (const std::string& path : mention.paths) {
    if (candidate.examples.size() == kMaxExamples) break;
    candidate.examples.push_back(path);
  }
  candidate.kind = mention.kind.value_or(EntityKind::Company);
  if (person && mention.strong) {
    candidate.evidence = fmt::format("they're named as the person in {} documents", candidate.files);
    candidate.auto_file = true;
  } else if (person) {
    candidate.evidence = fmt::format("their name is on {} personal documents", candidate.files);
    // The minimum above already assures two files, so the full name decides: "Rahul Verma" on two
    // personal documents may be filed, "Vikram" on three is only offered.
    candidate.auto_file = candidate.files >= 2 && several_words;
  } else if (mention.strong) {
    candidate.evidence = "its registered name appears in your documents";
    candidate.auto_file = true;
  } else {
    candidate.evidence = fmt::format("it appears in {} files of different kinds", candidate.files);
    // Both limits must be met: four PDFs and four images qualify, eight PDFs are one group and
    // don't.
    candidate.auto_file = candidate.files >= kAutoLeastFiles && mention.groups.size() >= kAutoLeastGroups;
  }
  return candidate;
}

}  // namespace

std::vector<CompanyCandidate> extract_company_candidates(const FileTexts& texts, const std::vector<CompanyContext>& known,
                                                         const KeySet& dismissed, const KeySet& excluded,
                                                         const std::vector<std::string>& own_keys) {
  MentionTable table;
  // Files whose text is present, as the total against which the owner's share is measured.
  size_t with_text = 0;
  for (const auto& [path, text] : texts) {
    if (text) ++with_text;
    collect_file(table, path, text, own_keys);
  }
  fold_longer_company_names(table);
  fold_longer_person_names(table);
  // One-word names come after the longer ones have merged: once "Rahul Dev Verma" is part of
  // "Rahul Dev", a lone "Rahul" has a single full name to join. The owner check follows so that it
  // weighs the files of all merged forms.
  fold_one_word_persons(table);
  drop_document_owner(table, with_text);

  const KeySet known_keys = collect_known_keys(known);
  std::vector<CompanyCandidate> candidates;
  for (const auto& [key, mention] : table) {
    if (auto candidate = build_candidate(key, mention, known_keys, dismissed, excluded, own_keys)) {
      candidates.push_back(std::move(*candidate));
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const CompanyCandidate& a, const CompanyCandidate& b) {
    if (a.auto_file != b.auto_file) return a.auto_file;
    if (a.files != b.files) return a.files > b.files;
    return a.name < b.name;
  });
  // The cut must follow the sort, so that what falls away is the lowest ranked.
  if (candidates.size() > kMaxCandidates) candidates.resize(kMaxCandidates);
  return candidates;
}

}  // namespace quorvel
