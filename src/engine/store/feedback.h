// The user's verdicts on proposals (table `feedback`) and the learning examples they leave. The
// caller holds the database lock; database errors come back unchanged.
#pragma once

#include <optional>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// Stored as "approve", "correct", "correct_away", "reject", "undo", "undo_one".
enum class FeedbackKind { approve, correct, correct_away, reject, undo, undo_one };

const char* feedback_kind_word(FeedbackKind kind);

// Inserts a feedback row stamped with now. An approval or a correction also keeps one learning
// example per (key, source): the proposal's source and name under dest (nothing when the proposal
// row is missing).
Status record_feedback(const Database& db, const std::optional<std::string_view>& proposal_id, FeedbackKind kind,
                       std::string_view key, std::string_view dest, const Clock& clock);

}  // namespace quorvel
