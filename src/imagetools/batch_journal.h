// The image batch's journal: every image's file operations (its original set aside, its result
// written) are journalled before they touch the disk and recorded as soon as they are done, so a
// kill at any moment leaves each file with its record or an intent that start-up settles
// (engine/journal/interrupted_operations.h). The batch's session is made before the first
// operation. Shared by the batch's workers: one mutex serialises their use of the connection,
// whose database lock the batch holds throughout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

class BatchJournal {
 public:
  // `label` names the session until the batch relabels it at its end.
  BatchJournal(const Database& db, const Clock& clock, std::string label)
      : db_(db), clock_(clock), label_(std::move(label)) {}

  // Journals an operation (the session is filled in); answers the intent's id.
  Result<int64_t> begin(FileIntent intent);
  // Names the item once it exists (a result complete under its temporary name).
  Status identify(int64_t id, const std::filesystem::path& item);
  // Records the operation as done, its item now at dst.
  Status finish(int64_t id, NewAction done);
  // The operation did not happen.
  Status abandon(int64_t id);

  // The session, once an operation was journalled.
  std::optional<std::string> session() const;
  // The first database error a worker met; the batch fails with it.
  std::optional<Error> first_error() const;

 private:
  Error remember(Error error);  // kept when it is the first

  const Database& db_;
  const Clock& clock_;
  const std::string label_;
  mutable std::mutex mutex_;
  std::optional<std::string> session_;
  std::optional<Error> first_error_;
};

}  // namespace quorvel
