// The working table of candidate discovery: every name seen, under its match key, with the files
// that mention it, their file groups, whether any sighting was confident, and its kind; and the
// folding steps that merge longer names into shorter ones and drop the owner of the documents.
// One table per discovery call; not shared between threads.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "entities/entity/entity_kind.h"

namespace quorvel {

struct Mention {
  std::string name;  // display name as first seen (step A may rename it once)
  std::set<std::string> paths;
  std::set<std::string> groups;  // "document", "image", "media", "archive", "code", "other"
  bool strong = false;
  std::optional<EntityKind> kind;  // none while not known
};

// Looked up by string_view without a copy of the key.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using MentionTable = std::unordered_map<std::string, Mention, KeyHash, std::equal_to<>>;

// "document", "image", "media", "archive", "code" or "other", from the path's extension.
std::string_view file_group(std::string_view path);

// Records one sighting. Names whose match key is under 4 bytes, or that no party bears
// (names_no_party: "2025.Q1", "v1.2 drafts", "Payslips"), are not recorded. A
// given kind replaces none or company; a specific kind, once set, stays.
void add_mention(MentionTable& table, std::string_view name, const std::string& path, bool strong,
                 std::optional<EntityKind> kind);

// Step A: each company (or kindless) key, in byte order, folds into the shortest other key of 5
// bytes or more inside it that is not a person (ties: first in byte order); a mixed-case word of
// its name spelling the target becomes the target's display name.
void fold_longer_company_names(MentionTable& table);
// Step B: a person of three or more words folds into the person named by its first n words, the
// longest such n of 2 or more.
void fold_longer_person_names(MentionTable& table);
// Step C: a one-word person folds into the one other person with a word of that key; with two or
// more such persons nothing changes. Strength and kind are not carried over.
void fold_one_word_persons(MentionTable& table);
// Step D: persons named in 10 or more files and in 40 % or more of the texts are the documents'
// owner and are dropped.
void drop_document_owner(MentionTable& table, size_t texts);

}  // namespace quorvel
