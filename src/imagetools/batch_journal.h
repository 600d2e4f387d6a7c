// The image batch's journal: every image's file operations (its original set aside, its result
// written) go through the ledger's crash-safe steps (engine/ledger/journalled_operation.h) and are
// recorded as soon as they are done, so a kill at any moment leaves each file with its record or
// an intent that start-up settles. The batch's session is made before the first operation. Shared
// by the batch's workers: one mutex serialises their use of the connection, whose database lock
// the batch holds throughout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "engine/place/place_rule.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

class BatchJournal {
 public:
  // `label` names the session until the batch relabels it at its end.
  BatchJournal(const Database& db, const Clock& clock, const PlaceRoots& places, std::string label)
      : db_(db), clock_(clock), places_(places), label_(std::move(label)) {}

  // The operation itself, told its intent's id: answers where the item now is.
  using Operation = std::function<Result<std::filesystem::path>(int64_t intent_id)>;

  // Carries one operation through the crash-safe steps in the batch's session, recording
  // intent.action with the item's new place as dst. Fails with `missing` when nothing is at the
  // item, with the operation's own error, or with the database's (kept as the batch's first).
  Status carry_out(FileIntent intent, const Error& missing, const Operation& operation);
  // Names the item once it exists (a result complete under its temporary name).
  Status identify(int64_t id, const std::filesystem::path& item);

  // The session, once an operation was journalled.
  std::optional<std::string> session() const;
  // The first database error a worker met; the batch fails with it.
  std::optional<Error> first_error() const;

 private:
  Error remember(Error error);  // kept when it is the first
  Result<std::string> session_for_next();

  const Database& db_;
  const Clock& clock_;
  const PlaceRoots& places_;
  const std::string label_;
  mutable std::mutex mutex_;
  std::optional<std::string> session_;
  std::optional<Error> first_error_;
};

}  // namespace quorvel
