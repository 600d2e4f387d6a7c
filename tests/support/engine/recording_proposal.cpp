#include "support/engine/recording_proposal.h"

#include "engine/store/proposal_store.h"
#include "util/uuid.h"

namespace quorvel::testing {

std::string store_recording_proposal(const Database& db, const std::filesystem::path& src,
                                     const std::filesystem::path& dest) {
  Proposal p;
  p.id = new_uuid_v4();
  p.src = src.string();
  p.name = src.filename().string();
  p.dest_dir = dest.string();
  p.category = "Audio";
  p.file_kind = FileKind::Audio;
  p.reasons = {"A recording"};
  p.confidence = 90;
  p.created_at = 1;
  p.pref_key = "audio|";
  return insert_proposal(db, p).ok() ? p.id : std::string();
}

}  // namespace quorvel::testing
