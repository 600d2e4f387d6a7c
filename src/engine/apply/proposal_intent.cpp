#include "engine/apply/proposal_intent.h"

namespace quorvel {

std::optional<FileIntent> move_intent_of(const Proposal& proposal, const std::string& session_id) {
  FileIntent intent;
  intent.proposal_id = proposal.id;
  intent.action.session_id = session_id;
  intent.action.src = proposal.src;
  intent.item = proposal.src;
  intent.folder = proposal.dest_dir;
  if (!identify_item(intent)) return std::nullopt;
  return intent;
}

}  // namespace quorvel
