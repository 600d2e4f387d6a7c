/*
 * Runs an image batch's file operations through the ledger under one session, made on first need,
 * and keeps the first database error for the batch to read later. Workers share the session and
 * that error, both guarded by mutex_.
 */
#include "imagetools/batch_journal.h"

#include "engine/ledger/journalled_operation.h"

namespace quorvel {

Error BatchJournal::remember(Error error) {
  std::lock_guard lock(mutex_);
  if (!first_error_) first_error_ = error;
  return error;
}

Result<std::string> BatchJournal::session_for_next() {
  std::lock_guard lock(mutex_);
  if (!session_) {
    // Made under the lock, so two workers starting together get one session; a failure leaves it
    // unset and the next call tries again.
    auto made = create_session(db_, SessionKind::images, label_, clock_);
    if (!made) return made.error();
    session_ = std::move(*made);
  }
  return *session_;
}

Status BatchJournal::carry_out(FileIntent intent, const Error& missing, const Operation& operation) {
  auto session = session_for_next();
  if (!session) return remember(session.error());
  intent.action.session_id = *session;
  using Placed = Result<std::filesystem::path>;
  const OperationSteps<Placed> steps{missing, operation, [](const Placed& placed) { return placed.ok(); },
                                     [&](const Placed& placed) {
                                       return record_intent_action(db_, intent, *placed, clock_);
                                     }};
  // mutex_ goes to the ledger and is not held here: session_for_next has released it, and remember
  // takes it again below.
  auto carried = quorvel::carry_out(IntentLedger{db_, places_, &mutex_}, intent, steps);
  if (!carried) return is_refused_untouched(carried.error()) ? carried.error() : remember(carried.error());
  if (!carried->recorded) remember(carried->recorded.error());
  if (!carried->outcome) return carried->outcome.error();
  return carried->recorded;
}

Status BatchJournal::identify(int64_t id, const std::filesystem::path& item) {
  FileIntent written;
  written.item = item.string();
  if (!identify_item(written)) return fail("The written file is gone.");
  std::lock_guard lock(mutex_);
  if (auto set = set_file_intent_identity(db_, id, written.device, written.inode); !set) {
    // Sets the field directly because the lock is already held: calling remember would lock the
    // non-recursive mutex_ a second time.
    if (!first_error_) first_error_ = set.error();
    return set.error();
  }
  return {};
}

std::optional<std::string> BatchJournal::session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::optional<Error> BatchJournal::first_error() const {
  std::lock_guard lock(mutex_);
  return first_error_;
}

}  // namespace quorvel
