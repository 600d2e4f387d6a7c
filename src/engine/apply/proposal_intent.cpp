#include "engine/apply/proposal_intent.h"

#include "engine/fsops/created_folders.h"

namespace quorvel {
namespace {

// A folder's size and time change with what it holds, so only its entry is compared.
ExpectedItem planned_item(const SourceIdentity& planned) {
  ItemIdentity identity{planned.device, planned.inode};
  if (!planned.folder) {
    identity.size = planned.size;
    identity.modified = planned.modified_ns;
  }
  return {identity, planned.real_parent};
}

}  // namespace

FileIntent proposal_move_intent(const Proposal& proposal, const std::string& session_id,
                                const std::optional<SourceIdentity>& planned) {
  FileIntent intent;
  intent.proposal_id = proposal.id;
  intent.action.session_id = session_id;
  intent.action.src = proposal.src;
  intent.action.created_dirs = missing_folders(proposal.dest_dir);
  intent.item = proposal.src;
  intent.folder = proposal.dest_dir;
  if (planned) intent.expected = planned_item(*planned);
  return intent;
}

}  // namespace quorvel
