#include "engine/apply/proposal_intent.h"

#include "engine/fsops/created_folders.h"

namespace quorvel {

FileIntent proposal_move_intent(const Proposal& proposal, const std::string& session_id) {
  FileIntent intent;
  intent.proposal_id = proposal.id;
  intent.action.session_id = session_id;
  intent.action.src = proposal.src;
  intent.action.created_dirs = missing_folders(proposal.dest_dir);
  intent.item = proposal.src;
  intent.folder = proposal.dest_dir;
  return intent;
}

}  // namespace quorvel
