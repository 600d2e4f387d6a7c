/*
 * Writes down a finished move in a fixed order: the action, the file records, the status, then
 * learning unless the session was automatic. The first error returns at once, so later steps do
 * not run. record_interrupted_proposal_move rebuilds the arguments from a journalled intent and
 * goes through the same steps.
 */
#include "engine/apply/applied_move_record.h"

#include "engine/apply/proposal_move.h"
#include "engine/store/feedback.h"
#include "engine/store/file_records.h"
#include "engine/store/learning_store.h"
#include "engine/store/proposal_store.h"

namespace quorvel {
namespace {

// What learning takes from the user's own approval.
Status learn_from_approval(const Database& db, const Proposal& p, const Clock& clock) {
  // Comes before the kind check, so approving a clean-up also marks the undone proposals of its
  // source.
  if (auto reapproved = mark_undone_proposals_reapproved(db, p.src); !reapproved) return reapproved.error();
  if (p.kind != ProposalKind::organize) return {};
  if (auto approved = record_feedback(db, p.id, FeedbackKind::approve, p.pref_key, p.dest_dir, clock); !approved) {
    return approved;
  }
  // At 100 the approval is kept as feedback but counts no hit; at 99 it still counts one.
  if (p.confidence > 99) return {};
  return bump_preference_hits(db, p.pref_key, p.dest_dir, clock);
}

}  // namespace

ActionKind applied_action_kind(const Proposal& proposal) {
  // Asked first because a folder proposal can be of kind organize; further down it would be
  // recorded as a plain move.
  if (is_folder_proposal(proposal)) return ActionKind::move_folder;
  if (proposal.kind != ProposalKind::organize) return ActionKind::archive;
  return proposal.new_name ? ActionKind::move_rename : ActionKind::move;
}

// The action keeps both paths' bytes: undo must find the file again under a name that is not
// valid UTF-8; JSON shows them as text.
Status record_applied_move(const Database& db, const std::string& session_id, SessionKind session_kind,
                           const Proposal& proposal, const MoveOutcome& moved, const Clock& clock) {
  const NewAction action{session_id,        proposal.id,   applied_action_kind(proposal),
                         proposal.src,      moved.final_path.native(),
                         proposal.category, proposal.size, moved.created_dirs,
                         moved.note};
  if (auto recorded = record_action(db, action, clock); !recorded) return recorded.error();
  // The organise run writes the full-text rows of its automatic moves once, after all of them.
  const FullTextRow full_text =
      session_kind == SessionKind::automatic ? FullTextRow::left_to_caller : FullTextRow::rewrite;
  if (auto repointed = repoint_file_records(db, proposal.src, moved.final_path, full_text); !repointed) {
    return repointed;
  }
  if (auto done = set_proposal_status(db, proposal.id, ProposalStatus::done, std::nullopt); !done) return done;
  if (session_kind == SessionKind::automatic) return {};
  return learn_from_approval(db, proposal, clock);
}

Status record_interrupted_proposal_move(const Database& db, const FileIntent& intent, const std::filesystem::path& now,
                                        const Clock& clock) {
  // The intent passed in must carry a proposal id.
  auto proposal = get_proposal(db, *intent.proposal_id);
  if (!proposal) return proposal.error();
  if (!*proposal) return {};
  auto kind = session_kind_of(db, intent.action.session_id);
  if (!kind) return kind.error();
  const MoveOutcome moved{now, intent.action.created_dirs, std::nullopt};
  // When no kind is found for the session it counts as review, so the learning step runs too.
  return record_applied_move(db, intent.action.session_id, kind->value_or(SessionKind::review), **proposal, moved, clock);
}

}  // namespace quorvel
