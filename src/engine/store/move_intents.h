// The move journal, table `move_intents`: one row written (and committed) before a proposal's
// item is renamed and removed in the same transaction that records the move, so a crash between
// the two leaves a row that start-up settles (engine/apply/interrupted_moves.h). The row names the
// item by device and inode, which a rename keeps. The caller holds the database lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

struct MoveIntent {
  std::string proposal_id;
  std::string session_id;
  std::string session_kind;  // the session's stored word
  std::string src;           // the item's path bytes before the move
  std::string dest_dir;
  int64_t device = 0;
  int64_t inode = 0;
};

// Stores the intent (the table is created on first use).
Status record_move_intent(const Database& db, const MoveIntent& intent);

// Removes the proposal's intent, if any.
Status drop_move_intent(const Database& db, std::string_view proposal_id);

// Every intent left, oldest first.
Result<std::vector<MoveIntent>> list_move_intents(const Database& db);

}  // namespace quorvel
