// inspect_file: turns one item found by the organise run into a FileRecord (names, times, kind,
// text, classification and plan) or the reason it is left alone. Runs on the run's thread with the
// database lock held; never fails as a whole (database errors inside are dropped).
#pragma once

#include <filesystem>
#include <functional>
#include <variant>

#include "app/db/sqlite.h"
#include "app/name_reason.h"
#include "engine/plan/file_record.h"
#include "engine/learning/learning_context.h"
#include "engine/known_folders/protection.h"
#include "platform/clock.h"
#include "understand/ocr/ocr_budget.h"

namespace quorvel {

using Inspection = std::variant<FileRecord, NameReason>;

// Whether the file's content lives only in the cloud (never on this platform).
using CloudOnlyCheck = std::function<bool(const std::filesystem::path&)>;
inline bool never_cloud_only(const std::filesystem::path&) { return false; }

// What inspection asks of its surroundings: the run's clock and text-recognition budget.
struct InspectEnv {
  const Clock& clock;
  OcrBudget& ocr_budget;
  CloudOnlyCheck cloud_only = never_cloud_only;
};

Inspection inspect_file(const Database& db, const std::filesystem::path& path, const LearningContext& context,
                        const ProtectionMatcher& matcher, const InspectEnv& env);

}  // namespace quorvel
