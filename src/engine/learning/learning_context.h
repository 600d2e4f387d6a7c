// LearningContext: everything the engine has learned, read from the database once at the start of
// an organise run so that planning reads only memory while the run holds the database lock.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/company_context.h"
#include "engine/learning/learning_queries.h"
#include "engine/learning/own_businesses.h"
#include "platform/clock.h"
#include "util/standard_folders.h"

namespace quorvel {

struct DestinationHits {
  std::string dest;
  int64_t hits = 0;
  bool operator==(const DestinationHits&) const = default;
};

struct LearningContext {
  Settings settings;
  std::filesystem::path home;
  StandardFolders standard;  // the user's desktop, documents, pictures and other standard folders
  KnownFolderIndex known_folders;
  std::map<std::string, std::vector<DestinationHits>> learned;  // most hits first
  std::map<KeyDest, int64_t> approvals;
  std::map<KeyDest, int64_t> turn_downs;  // since the pair's learning checkpoint
  std::vector<Rule> rules;
  std::set<std::string> habit_keys;
  std::set<std::string> never_keys;
  std::map<std::string, std::vector<std::string>> files_by_category;  // lower-case category -> paths
  std::map<KeyDest, std::vector<std::string>> files_by_category_vendor;  // (category, vendor), lower-case
  std::vector<CompanyContext> companies;
  OwnBusinesses own_businesses;
  std::vector<std::string> folders_kept_whole;
  int64_t now = 0;   // Unix seconds at load
  std::tm now_local{};  // the same moment as local date and time
  std::map<std::string, AiHint> ai_hints;  // empty when the language model is off
};

// Loads the whole context; the first database error is returned and no partial context is used.
// The known folders come from `known_folders` when given, else from a walk of their own.
Result<LearningContext> build_learning_context(const Database& db, const Settings& settings,
                                               const std::filesystem::path& home, const Clock& clock,
                                               KnownFolderCache* known_folders);

}  // namespace quorvel
