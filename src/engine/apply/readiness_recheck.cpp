/*
 * Finds the first reason a proposal's item must stay put at this moment, looking at the source
 * entry, then at what protects or delays it, and last at the destination.
 */
#include "engine/apply/readiness_recheck.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/apply/apply_texts.h"
#include "engine/apply/proposal_move.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/inspect/file_skip_reason.h"
#include "engine/known_folders/known_folder_index.h"

namespace quorvel {

std::optional<std::string> readiness_refusal(const Database& db, const ProtectionMatcher& matcher,
                                             const Proposal& proposal, int64_t now) {
  const std::filesystem::path src(proposal.src);
  struct stat info {};
  // lstat reads the entry itself, so a link whose target is missing still counts as present; any
  // lstat failure ends here as file gone.
  if (::lstat(src.c_str(), &info) != 0) return std::string(apply_texts::kFileGone);
  // Only a file dated ahead of the clock settles from its first sighting; asked only then.
  const int64_t first_seen =
      modified_in_future(info, now) ? stored_first_seen(db, src, info.st_size).value_or(now) : now;
  // The clock and the first sighting weigh only on files; a folder is judged by protection alone.
  auto reason = is_folder_proposal(proposal) ? folder_protection_reason(matcher, src, info.st_mode)
                                             : file_skip_reason(matcher, src, info, now, first_seen);
  if (reason) return reason;
  for (const auto& folder : matcher.protected_folders) {
    if (path_is_within(proposal.dest_dir, folder)) return std::string(apply_texts::kDestinationProtected);
  }
  return std::nullopt;
}

}  // namespace quorvel
