#include "engine/apply/record_failed_moves.h"

#include <filesystem>

#include "engine/apply/proposal_move.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/store/proposal_store.h"
#include "engine/waiting/waiting_list.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A failed file move waits to be tried again while its file is there; a file no longer there (its
// failure was file_gone(), kept in the proposal only as the sentence) has nothing left to wait for.
// A folder's failure always waits.
bool waits_as_failed(const Proposal& p) {
  std::error_code error;
  const bool gone = fs::symlink_status(p.src, error).type() == fs::file_type::not_found;
  return p.status == ProposalStatus::failed && (is_folder_proposal(p) || !gone);
}

Status list_failed_move(const Database& db, const Proposal& p, std::vector<NameReason>& move_failures,
                        const Clock& clock) {
  auto since = file_first_seen_time(db, p.src, p.size, clock.now_unix());
  if (!since) return since.error();
  const WaitingEntry entry{p.src, p.name, WaitKind::failed, p.error.value_or(""), std::nullopt, std::nullopt, *since};
  auto changed = put_waiting(db, entry);
  if (!changed) return changed.error();
  if (*changed) move_failures.push_back({p.name, entry.reason});
  return {};
}

}  // namespace

Status record_failed_moves(const Database& db, const std::vector<std::string>& ids,
                           std::vector<NameReason>& move_failures, const Clock& clock) {
  for (const auto& id : ids) {
    auto found = get_proposal(db, id);
    if (!found) return found.error();
    if (!*found) continue;
    const Proposal& p = **found;
    auto kept = waits_as_failed(p) ? list_failed_move(db, p, move_failures, clock) : remove_waiting(db, p.src);
    if (!kept) return kept;
  }
  return {};
}

}  // namespace quorvel
