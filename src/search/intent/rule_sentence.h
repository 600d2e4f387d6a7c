// Rule sentences: reading one plain sentence into a keyword and a destination folder, and storing
// the rule in `rules`, which planning reads. The parser is pure (it reads no disk and creates no
// folder); store_rule runs with the caller holding the database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/learning_queries.h"
#include "search/intent/typed_sentence.h"

namespace quorvel {

inline constexpr std::string_view kRuleSentenceShapeMessage =
    "Try a sentence like \u201cAnything related to Acme goes inside my Clients/Acme folder\u201d.";

// A sentence of the right shape whose keyword names no files ("Stuff goes to Archive", "move
// screenshots older than 30 days to …", "put everything from Downloads into Documents").
inline constexpr std::string_view kUnclearFilesMessage =
    "That doesn't say which files go there. Name a word the files carry, as in \u201cInvoices from Acme go "
    "to Finance\u201d, or ask \u201cOrganize my Downloads\u201d to file each where it belongs.";

struct ParsedRule {
  std::string keyword;  // as typed (letter case kept)
  std::string kind;     // the kinds of file it takes (Rule::kind); empty: any kind
  std::filesystem::path dest;
  std::string named;  // the destination as written, trimmed
  bool placing = false;  // the sentence began with a verb that places files ("put", "sort … into")
  // Said with a verb of going, an arrow, or a leading verb that places or keeps files: a rule
  // before any one-word command it holds ("resumes go to Career/CV").
  bool stated = false;
  bool joined = false;  // the keyword joins several ("receipts and invoices"), which one rule cannot hold
  bool misread = false;  // the folder slot holds a second clause, an arrow or a Windows path
  std::string unplaced;  // words the grammar cannot place, as typed ("shove"); empty when none
};

// What is said to a rule sentence holding words the grammar cannot place.
std::string unplaced_words_message(std::string_view words);

// The sentence read by its shape alone, the one reading of every typed rule: its slots in the
// typed-sentence grammar (read_rule_slots), the keyword (read_rule_keyword) and the destination:
// "~", "~/…" (home expanded) or "/…" as given; another path text ("~name/…", "./…", "$HOME", one
// with a ".." part) left relative, for the destination check to refuse; a text that begins with a
// standard folder ("Documents/Work") in the home; else the shallowest known folder whose path ends
// with the text, else home/Documents/<text>. None when the sentence has not the shape, says not to
// do something or asks a question, or its folder is no place but the files' own ("into the
// right folders").
std::optional<ParsedRule> read_rule_sentence(const TypedSentence& sentence, const std::vector<FolderEntry>& folders,
                                             const std::filesystem::path& home);
std::optional<ParsedRule> read_rule_sentence(std::string_view sentence, const std::vector<FolderEntry>& folders,
                                             const std::filesystem::path& home);

// read_rule_sentence with every word placed, one keyword that matches files and a folder slot that
// is one folder's. Fails with kNegationMessage, unplaced_words_message, the sentence-shape message, kUnclearFilesMessage or "The keyword
// is too short to match safely.".
Result<ParsedRule> parse_rule_sentence(std::string_view sentence, const std::vector<FolderEntry>& folders,
                                       const std::filesystem::path& home);

// Inserts the rule stamped `now` and answers the stored row (rule_to_json writes it for the page).
Result<Rule> store_rule(const Database& db, std::string_view text, std::string_view keyword, std::string_view kind,
                        std::string_view dest, int64_t now);

}  // namespace quorvel
