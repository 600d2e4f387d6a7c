// inspect_file: turns one item found by the organise run into a FileRecord (names, times, kind,
// text, classification and plan) or the reason it is left alone; never fails as a whole (database
// errors inside are dropped). inspect_with_stored_facts does the same without the database, so the
// run's workers can inspect items side by side while the run's thread holds the database lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "app/db/sqlite.h"
#include "app/name_reason.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/inspect/folder_names.h"
#include "engine/inspect/known_texts.h"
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

// What inspection asks of its surroundings: the run's clock, this item's share of the
// text-recognition budget, the texts read before and the pass's folder names, if any. Everything
// in it is safe to use from several threads.
struct InspectEnv {
  const Clock& clock;
  OcrAllowance& ocr_budget;
  CloudOnlyCheck cloud_only = never_cloud_only;
  const KnownTexts* known_texts = nullptr;
  const FolderNames* folder_names = nullptr;  // none: names beside a file are looked for on the disk
};

// A first-seen time that inspection decided and its caller stores.
struct NewArrival {
  int64_t size = 0;
  int64_t first_seen = 0;
};

struct InspectedItem {
  Inspection inspection;
  std::optional<NewArrival> arrival{};  // with a FileRecord, or a file dated ahead of the clock
};

// Reads what the database knows about `path`, inspects it and stores its first-seen time.
// The caller holds the database lock.
Inspection inspect_file(const Database& db, const std::filesystem::path& path, const LearningContext& context,
                        const ProtectionMatcher& matcher, const InspectEnv& env);

// inspect_file with the database's rows for `path` read beforehand; touches no database and no
// lock, and leaves storing the first-seen time to its caller. Any thread.
InspectedItem inspect_with_stored_facts(const std::filesystem::path& path, const StoredFileFacts& stored,
                                        const LearningContext& context, const ProtectionMatcher& matcher,
                                        const InspectEnv& env);

}  // namespace quorvel
