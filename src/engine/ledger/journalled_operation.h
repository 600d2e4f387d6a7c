// The crash-safe steps every operation on a user's file goes through, for every caller (applying,
// undo, moves to the Trash, the image tools): the item identified, its intent journalled and
// committed before anything touches the disk, the operation carried out, then its record written
// and the intent dropped in one transaction, or the intent dropped when nothing happened. A kill
// between two steps leaves an intent the start-up settle finishes (engine/ledger/intent_settle.h).
// Nothing at the item, an end the place rule refuses, or an item that is not the one the operation
// was decided on (intent.expected: the planned source, the image read, the item an undone action
// left) refuses the operation before it starts. The caller holds the database lock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "app/db/sqlite.h"
#include "engine/ledger/intent_journal.h"
#include "engine/place/place_rule.h"
#include "platform/result.h"

namespace quorvel {

// The connection the steps write through, the places the rule is decided against and, when
// workers share the connection, the mutex that serialises them: held around each step, never while
// the operation itself runs.
struct IntentLedger {
  const Database& db;
  const PlaceRoots& places;
  std::mutex* shared = nullptr;
};

template <typename Outcome>
struct OperationSteps {
  Error missing;                                   // the refusal when nothing is at the item
  std::function<Outcome(int64_t intent_id)> act;   // the operation itself, told its intent's id
  std::function<bool(const Outcome&)> happened;    // whether it touched the disk
  std::function<Status(const Outcome&)> record;    // its record, in the transaction that drops the intent
};

// What an operation carried through its steps did, and whether its record was written (when it
// was not, the intent stays for the start-up settle to record).
template <typename Outcome>
struct Carried {
  Outcome outcome;
  Status recorded;
};

// Identifies the item (unless it is a file the operation writes), checks both ends with the place
// rule of its kind (engine/ledger/action_kinds.h) and the item against intent.expected, and
// journals the intent; answers its id. Fails with `missing` when nothing is at the item, with a
// refusal naming the item or the place, or with the database's message.
Result<int64_t> journal_intent(const IntentLedger& ledger, FileIntent& intent, const Error& missing);

// Whether a carry_out failure refused the item, nothing touched (nothing there, or refused by the
// place rule or the item's identity), rather than the database failing: the caller's item fails.
inline bool is_refused_untouched(const Error& error) {
  return error.kind == ErrorKind::gone || error.kind == ErrorKind::refused;
}

// Writes the record (when the operation happened) and drops the intent in one transaction.
Status finish_intent(const IntentLedger& ledger, int64_t intent_id, bool happened, const std::function<Status()>& record);

// Carries one operation through its steps; fails, nothing touched, when it was refused or its
// intent could not be journalled.
template <typename Outcome>
Result<Carried<Outcome>> carry_out(const IntentLedger& ledger, FileIntent intent, const OperationSteps<Outcome>& steps) {
  auto id = journal_intent(ledger, intent, steps.missing);
  if (!id) return id.error();
  Outcome outcome = steps.act(*id);
  Status recorded = finish_intent(ledger, *id, steps.happened(outcome), [&] { return steps.record(outcome); });
  return Carried<Outcome>{std::move(outcome), std::move(recorded)};
}

}  // namespace quorvel
