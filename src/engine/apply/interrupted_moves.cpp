/*
 * Settles journalled moves by comparing each intent with the disk, using device and inode rather
 * than names. An item still at its source just loses its intent, one found in the destination
 * folder is recorded as applied, and one found in neither place is logged and dropped. The intent
 * itself is built from the item before it moves, while its source path can still be examined.
 */
#include "engine/apply/interrupted_moves.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "engine/apply/applied_move_record.h"
#include "engine/fsops/entry_identity.h"
#include "engine/index/file_index.h"
#include "engine/store/proposal_store.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Any word other than the automatic one is read as review.
SessionKind kind_of(const MoveIntent& intent) {
  return intent.session_kind == session_kind_word(SessionKind::automatic) ? SessionKind::automatic
                                                                          : SessionKind::review;
}

Status settle_one(const Database& db, const MoveIntent& intent, const Clock& clock) {
  const std::string shown = utf8::lossy(intent.src);
  // The same item at its source means the rename did not happen, so the proposal keeps its status.
  if (is_entry(intent.src, intent.device, intent.inode)) return drop_move_intent(db, intent.proposal_id);
  const auto found = find_entry_in(intent.dest_dir, intent.device, intent.inode);
  auto proposal = get_proposal(db, intent.proposal_id);
  if (!proposal) return proposal.error();
  if (!found || !*proposal) {
    write_app_log(fmt::format("interrupted move: {} is neither where it was nor in {}", shown,
                              utf8::lossy(intent.dest_dir)));
    return drop_move_intent(db, intent.proposal_id);
  }
  write_app_log(fmt::format("interrupted move: {} was moved to {}; recorded now", shown, utf8::lossy(found->native())));
  const MoveOutcome moved{*found, {}, std::nullopt};
  // The record and the removal of the intent share one transaction, so a second crash cannot leave
  // a recorded move still waiting to be settled.
  return db.transaction([&]() -> Status {
    if (auto recorded = record_applied_move(db, intent.session_id, kind_of(intent), **proposal, moved, clock); !recorded) {
      return recorded;
    }
    return drop_move_intent(db, intent.proposal_id);
  });
}

}  // namespace

std::optional<MoveIntent> move_intent_of(const Proposal& proposal, const std::string& session_id, SessionKind kind) {
  struct stat info {};
  // lstat identifies a symbolic link itself, not its target, since the link is what moves.
  if (::lstat(proposal.src.c_str(), &info) != 0) return std::nullopt;
  return MoveIntent{proposal.id,
                    session_id,
                    session_kind_word(kind),
                    proposal.src,
                    proposal.dest_dir,
                    static_cast<int64_t>(info.st_dev),
                    static_cast<int64_t>(info.st_ino)};
}

Status settle_interrupted_moves(const Database& db, const Clock& clock) {
  auto intents = list_move_intents(db);
  if (!intents) return intents.error();
  for (const MoveIntent& intent : *intents) {
    if (auto settled = settle_one(db, intent, clock); !settled) return settled;
  }
  return {};
}

void settle_interrupted_moves_at_start(AppHandle& app) {
  DbGuard db = app.state->lock_db();
  if (auto settled = settle_interrupted_moves(*db, app.clock); !settled) {
    write_app_log("interrupted moves: " + settled.error().message);
  }
  // Runs even when settling failed, as the two repairs report their errors separately.
  if (auto indexed = add_missing_full_text_rows(*db); !indexed) {
    write_app_log("interrupted moves: " + indexed.error().message);
  }
}

}  // namespace quorvel
