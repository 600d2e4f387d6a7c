// Rule sentences: reading one plain sentence into a keyword and a destination folder, and storing
// the rule in `rules`, which planning reads. The parser is pure (it reads no disk and creates no
// folder); store_rule runs with the caller holding the database lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/learning_queries.h"

namespace quorvel {

inline constexpr std::string_view kRuleSentenceShapeMessage =
    "Try a sentence like \u201cAnything related to Acme goes inside my Clients/Acme folder\u201d.";

struct ParsedRule {
  std::string keyword;  // as typed (letter case kept)
  std::filesystem::path dest;
  std::string named;  // the destination as written, trimmed
};

// The keyword (the party or topic after a relation word: "Tidewater" of "Invoices from Tidewater")
// and the destination: "~", "~/…" (home expanded) or "/…" as given; another path text ("~name/…",
// "./…", one with a ".." part) left relative, for the destination check to refuse; a text that
// begins with a standard folder ("Documents/Work") in the home; else the shallowest known folder
// whose path ends with the text, else home/Documents/<text>. Fails with the
// sentence-shape message or "The keyword is too short to match safely.".
Result<ParsedRule> parse_rule_sentence(std::string_view sentence, const std::vector<FolderEntry>& folders,
                                       const std::filesystem::path& home);

// Inserts the rule stamped `now` and answers the stored row (rule_to_json writes it for the page).
Result<Rule> store_rule(const Database& db, std::string_view text, std::string_view keyword, std::string_view dest,
                        int64_t now);

}  // namespace quorvel
