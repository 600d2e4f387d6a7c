// Body of the interface command `file_insight`: what helps the user judge one proposal — the
// destinations learned for its kind of file, other files that look like versions of it or share
// its project, documents that mention its path, the user's past objections to the destination,
// and whether automatic moves of it are held. Takes a settings copy, then the database lock for
// the whole command; reads only. Runs on a blocking worker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "platform/result.h"
#include "engine/learning/learned_destinations.h"

namespace quorvel {

struct RelatedFile {
  std::string path;
  std::string name;
  int64_t modified = 0;
  std::string relation;  // one of the four relation texts

  bool operator==(const RelatedFile&) const = default;
};

struct FileInsight {
  std::string question;
  std::vector<LearnedDestination> destinations;  // at most 4, best first
  std::vector<RelatedFile> related;              // at most 8, newest first
  std::vector<std::string> references;           // empty in privacy mode
  int64_t corrections = 0;
  int64_t dismissals = 0;
  int64_t undos = 0;
  bool automationHeld = false;
};

// Refuses an unknown id with "Suggestion no longer exists"; a database error's text otherwise.
Result<FileInsight> file_insight(AppState& state, std::string_view proposal_id);

// Feedback rows of `kind` for the preference key and destination.
Result<int64_t> count_feedback(const Database& db, std::string_view key, std::string_view dest, std::string_view kind);

// {"question", "destinations": [{"path", "examples", "choices"}], "related": [{"path", "name",
// "modified", "relation"}], "references", "corrections", "dismissals", "undos", "automationHeld"}.
nlohmann::ordered_json file_insight_to_json(const FileInsight& insight);

}  // namespace quorvel
