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

namespace quorvel {

using Inspection = std::variant<FileRecord, NameReason>;

// What inspection asks of its surroundings, replaceable in tests.
struct InspectEnv {
  const Clock* clock = &Clock::system();
  // Whether the file's content lives only in the cloud (never on this platform).
  std::function<bool(const std::filesystem::path&)> cloud_only = [](const std::filesystem::path&) { return false; };
};

Inspection inspect_file(const Database& db, const std::filesystem::path& path, const LearningContext& context,
                        const ProtectionMatcher& matcher, const InspectEnv& env = {});

}  // namespace quorvel
