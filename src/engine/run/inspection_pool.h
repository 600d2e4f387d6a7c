// The organise run's inspection on several cores: the walked items are handed out in walk order to
// a few worker threads (the run's own thread among them), each running inspect_with_stored_facts
// for one item at a time; the answers come back in walk order, so the run goes on exactly as if it
// had inspected one item after another. Workers touch no database and no lock of the run's: the
// database rows they need are read before they start, the learning context and protection matcher
// are shared read-only, each folder's names are read once for the pass (folder_names.h), and the
// recognition budget is handed out in walk order. Each worker reads
// PDF text through its own file text server (file_text_server_scope.h), ended when the worker's loop ends.
// Called by the organise run on its own thread, with the database lock held.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/inspect/inspect_file.h"
#include "understand/ocr/walk_order_ocr_budget.h"

namespace quorvel {

// How many workers inspect a run of `items`: one per usable core, at most 8; one for fewer than 16.
unsigned inspection_workers(size_t items, unsigned usable_cores);

// What every worker reads and nobody changes while they run.
struct SharedInspectionInputs {
  const LearningContext& context;
  const ProtectionMatcher& matcher;
  const Clock& clock;
  const CloudOnlyCheck& cloud_only;
  const KnownTexts* known_texts = nullptr;
};

// Inspects `items` (with `stored[i]` read for `items[i]`) on `workers` threads. The answer holds one
// entry per item begun, in walk order: every item unless the program is quitting, which stops the
// workers between items (they finish the item in hand first). An entry is none when its inspection
// threw; the failure is in the crash record, as on any guarded thread. Returns once every worker
// has ended, so no child process of an inspection outlives the call.
std::vector<std::optional<InspectedItem>> inspect_in_pool(const std::vector<std::filesystem::path>& items,
                                                          const std::vector<StoredFileFacts>& stored,
                                                          const SharedInspectionInputs& shared,
                                                          WalkOrderOcrBudget& ocr_budget, unsigned workers);

}  // namespace quorvel
