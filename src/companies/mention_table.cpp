/*
 * Gathers sightings of names into one entry per match key, then shrinks the table by merging
 * entries that name the same party in a longer and a shorter form. Steps A to C walk a sorted copy
 * of the keys, so entries can be erased on the way and the result does not hang on hash order.
 * Merging unites sets of paths, so a file that bears both forms counts once. Step D reads those
 * path counts, and would see smaller ones if it ran before the merges.
 */
#include "companies/mention_table.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "understand/kinds/file_kind.h"
#include "understand/words/no_party_name.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kShortestKey = 4;
constexpr size_t kShortestFoldTarget = 5;
constexpr size_t kOwnerLeastFiles = 10;
constexpr size_t kOwnerShareTenths = 4;  // named in 4 texts of 10 or more

bool is_person(const Mention& mention) { return mention.kind == EntityKind::Person; }

bool is_company_or_kindless(const Mention& mention) {
  return !mention.kind || *mention.kind == EntityKind::Company;
}

// Paths, groups and strength of `from` into `into`.
void merge_files(Mention& into, const Mention& from) {
  into.paths.insert(from.paths.begin(), from.paths.end());
  into.groups.insert(from.groups.begin(), from.groups.end());
}

std::vector<std::string> sorted_keys(const MentionTable& table) {
  std::vector<std::string> keys;
  keys.reserve(table.size());
  for (const auto& [key, mention] : table) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// "BluePeak" passes; "BLUEPEAK" fails because it equals its own upper-case form, "bluepeak"
// because no capital is found.
bool has_upper_and_lower(std::string_view word) {
  bool upper = false;
  for (size_t pos = 0; pos < word.size() && !upper;) upper = is_upper_case(utf8::decode_next(word, pos));
  return upper && upper_case(word) != word;
}

// The shortest key of 5 bytes or more inside `key`, other than it, whose entry is not a person;
// on equal length the first in byte order.
std::optional<std::string> fold_target(const MentionTable& table, std::string_view key) {
  // Lengths are tried from short to long and every start is checked before the next length, so the
  // shortest match wins. For "bluepeakdigital" (15 bytes) lengths 5 to 14 are tried, and
  // "bluepeak" is found at 8.
  for (size_t length = kShortestFoldTarget; length < key.size(); ++length) {
    std::optional<std::string_view> best;
    for (size_t start = 0; start + length <= key.size(); ++start) {
      const std::string_view inner = key.substr(start, length);
      const auto found = table.find(inner);
      if (found == table.end() || is_person(found->second)) continue;
      if (!best || inner < *best) best = inner;
    }
    if (best) return std::string(*best);
  }
  return std::nullopt;
}

// The first word of the name whose match key is `key`, if any.
std::optional<std::string_view> word_with_key(std::string_view name, std::string_view key) {
  for (std::string_view word : split_white_space(name)) {
    if (compact_name_key(word) == key) return word;
  }
  return std::nullopt;
}

}  // namespace

std::string_view file_group(std::string_view path) {
  const std::string extension = lower_case(utf8::lossy(std::filesystem::path(path).extension().string()));
  // The extension comes with its dot, which substr(1) removes; on an empty view substr(1) would
  // throw, so a path without extension is passed on as it is.
  switch (file_kind_from_extension(extension.empty() ? extension : std::string_view(extension).substr(1))) {
    case FileKind::Pdf:
    case FileKind::Document:
    case FileKind::Spreadsheet:
    case FileKind::Presentation:
    case FileKind::Ebook: return "document";
    case FileKind::Image:
    case FileKind::Design: return "image";
    case FileKind::Video:
    case FileKind::Audio: return "media";
    case FileKind::Archive: return "archive";
    case FileKind::Code: return "code";
    default: return "other";
  }
}

void add_mention(MentionTable& table, std::string_view name, const std::string& path, bool strong,
                 std::optional<EntityKind> kind) {
  std::string key = compact_name_key(name);
  // The length is that of the key in bytes, not of the name as written.
  if (key.size() < kShortestKey || names_no_party(name)) return;
  auto [entry, created] = table.try_emplace(std::move(key));
  Mention& mention = entry->second;
  // Later spellings with the same key leave the first display name alone.
  if (created) mention.name = std::string(name);
  mention.paths.insert(path);
  mention.groups.emplace(file_group(path));
  mention.strong = mention.strong || strong;
  // The test looks at the kind stored so far: a person sighting turns a company into a person, and
  // a later company sighting does not turn it back.
  if (kind && is_company_or_kindless(mention)) mention.kind = kind;
}

void fold_longer_company_names(MentionTable& table) {
  for (const std::string& key : sorted_keys(table)) {
    const auto found = table.find(key);
    // Persons are never folded here, and fold_target passes over them as targets too.
    if (found == table.end() || !is_company_or_kindless(found->second)) continue;
    const std::optional<std::string> target_key = fold_target(table, key);
    if (!target_key) continue;
    // The entry is moved out before the erase because its files, kind and name are still needed.
    // The target is shorter than `key`, so it is another entry and survives the erase.
    Mention folded = std::move(found->second);
    table.erase(found);
    Mention& target = table.at(*target_key);
    merge_files(target, folded);
    // merge_files unites only paths and groups, so strength and kind are carried over here; a kind
    // the target already has wins.
    target.strong = target.strong || folded.strong;
    if (!target.kind) target.kind = folded.kind;
    // "BluePeak Digital" renames "bluepeak" to "BluePeak"; "BLUEPEAK" or "bluepeak" change nothing.
    const auto word = word_with_key(folded.name, *target_key);
    if (word && has_upper_and_lower(*word)) target.name = std::string(*word);
  }
}

void fold_longer_person_names(MentionTable& table) {
  for (const std::string& key : sorted_keys(table)) {
    const auto found = table.find(key);
    if (found == table.end() || !is_person(found->second)) continue;
    const std::vector<std::string_view> words = split_white_space(found->second.name);
    // With three or more words the count runs from one less than all down to 2; with fewer it
    // starts at 0 and the loop is skipped. "Anna Maria Berg" is tried only as "Anna Maria".
    for (size_t count = words.size() >= 3 ? words.size() - 1 : 0; count >= 2; --count) {
      const std::string shorter = compact_name_key(fmt::format("{}", fmt::join(words.begin(), words.begin() + count, " ")));
      const auto target = table.find(shorter);
      // Without the first test, a shortened name that gives the same key would be merged into
      // itself and then erased.
      if (shorter == key || target == table.end() || !is_person(target->second)) continue;
      target->second.strong = target->second.strong || found->second.strong;
      merge_files(target->second, found->second);
      table.erase(found);
      // `words` points into the name of the entry just erased, so the loop must not go round
      // again.
      break;
    }
  }
}

void fold_one_word_persons(MentionTable& table) {
  // Persons of several words by the keys of their words; they do not change in this step.
  std::map<std::string, std::set<std::string>> holders;
  for (const auto& [key, mention] : table) {
    if (!is_person(mention) || mention.name.find(' ') == std::string::npos) continue;
    // The set holds entry keys, so a word that occurs twice in one name still counts as one
    // holder.
    for (std::string_view word : split_white_space(mention.name)) holders[compact_name_key(word)].insert(key);
  }
  for (const std::string& key : sorted_keys(table)) {
    const auto found = table.find(key);
    if (found == table.end() || !is_person(found->second) || found->second.name.find(' ') != std::string::npos) continue;
    const auto holder = holders.find(key);
    // "Berg" folds when "Anna Berg" is the only person with that word; with "Tom Berg" also in the
    // table the holder is unclear and the entry stays.
    if (holder == holders.end() || holder->second.size() != 1) continue;
    merge_files(table.at(*holder->second.begin()), found->second);
    table.erase(found);
  }
}

void drop_document_owner(MentionTable& table, size_t texts) {
  std::erase_if(table, [&](const auto& entry) {
    const Mention& mention = entry.second;
    // Whole numbers stand in for the 40 %: 10 files of 25 texts give 100 >= 100 and the person is
    // dropped, 10 of 26 give 100 >= 104 and the person stays.
    return is_person(mention) && mention.paths.size() >= kOwnerLeastFiles &&
           mention.paths.size() * 10 >= texts * kOwnerShareTenths;
  });
}

}  // namespace quorvel
