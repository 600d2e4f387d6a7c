// The queries that read what the engine has learned: preferences and confirmations, feedback
// counts, rules, habits, never keys, moved folders, AI hints and company folders.
// Callers hold the database lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

struct Preference {
  int64_t id = 0;
  std::string key;
  std::string dest;
  int64_t hits = 0;
  int64_t updated_at = 0;
  bool confirmed = false;
};
nlohmann::ordered_json preference_to_json(const Preference& preference);

struct Rule {
  int64_t id = 0;
  std::string text;
  std::string keyword;
  std::string dest;
  int64_t created_at = 0;
  // The kinds of file it takes, blank-separated file-kind words and ".ext" endings ("video",
  // "pdf document image", ".mp3"); empty: files of any kind.
  std::string kind;
};
nlohmann::ordered_json rule_to_json(const Rule& rule);

struct AiHint {
  std::string folder;  // relative to home
  std::string what;
  bool high = false;
};

using KeyDest = std::pair<std::string, std::string>;

Result<std::vector<Preference>> list_preferences(const Database& db);
Result<std::map<KeyDest, int64_t>> count_approvals_by_destination(const Database& db);
Result<std::map<KeyDest, int64_t>> count_turn_downs_since_checkpoint(const Database& db);
Result<std::vector<Rule>> list_rules(const Database& db);
Result<std::vector<std::string>> list_habit_keys(const Database& db);
Result<std::vector<std::string>> list_never_keys(const Database& db);
// Destinations of folder moves not undone; unreadable rows are passed over.
Result<std::vector<std::string>> list_moved_folders(const Database& db);
Result<std::map<std::string, AiHint>> load_ai_hints(const Database& db);
Result<std::vector<std::pair<std::string, std::string>>> list_company_folders(const Database& db);
// Company name -> its alias texts (one per line in the table, trimmed, blanks dropped).
Result<std::map<std::string, std::vector<std::string>>> load_company_aliases(const Database& db);

// Changes whenever a move is recorded or undone: the newest action and how many were undone.
Result<std::string> moves_stamp(const Database& db);

}  // namespace quorvel
