// The local model's answers per file version (table `ai_hints`), written by the AI-hint pass; the
// planner reads them through the learning context. The caller holds the database lock; database
// errors come back unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// One answer: a folder relative to home and what the file is, both empty when there was none.
struct AiHintRecord {
  std::string path;
  int64_t modified = 0;  // the file's time when it was asked about, Unix seconds
  std::string folder;
  std::string what;
  bool high = false;
};

// Whether an answer is stored for the path at this modification time.
Result<bool> ai_hint_recorded(const Database& db, const std::string& path, int64_t modified);

// Stores the answer stamped `at`, replacing the path's earlier one.
Status store_ai_hint(const Database& db, const AiHintRecord& hint, int64_t at);

}  // namespace quorvel
