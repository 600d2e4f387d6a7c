/*
 * Logs each verdict on a proposal and, for approvals and corrections, remembers where such a file
 * should go.
 */
#include "engine/store/feedback.h"

#include <array>

#include "engine/store/stored_words.h"

namespace quorvel {
namespace {

// The words stand in the order of the FeedbackKind values; a new kind needs its word at the same
// position.
constexpr std::array<const char*, 6> kFeedbackWords = {"approve", "correct", "correct_away", "reject", "undo", "undo_one"};

}  // namespace

const char* feedback_kind_word(FeedbackKind kind) { return word_of(kFeedbackWords, kind); }

Status record_feedback(const Database& db, const std::optional<std::string_view>& proposal_id, FeedbackKind kind,
                       std::string_view key, std::string_view dest, const Clock& clock) {
  auto inserted = db.execute("INSERT INTO feedback (proposal_id, kind, key, dest, at) VALUES (?1, ?2, ?3, ?4, ?5)",
                             proposal_id, feedback_kind_word(kind), key, dest, clock.now_unix());
  if (!inserted) return inserted.error();
  if (kind != FeedbackKind::approve && kind != FeedbackKind::correct) return {};
  // The source and name come from the proposal row, so a null or unknown id selects nothing and
  // adds no example. A later verdict for the same key and source replaces the destination and
  // name.
  auto example = db.execute(
      "INSERT INTO learning_examples(key,dest,src,name) SELECT ?1,?2,src,name FROM proposals WHERE id=?3 ON "
      "CONFLICT(key,src) DO UPDATE SET dest=excluded.dest,name=excluded.name",
      key, dest, proposal_id);
  if (!example) return example.error();
  return {};
}

}  // namespace quorvel
