/*
 * Builds the JSON answer from an outcome; a missing session id becomes null, and the two fields
 * about held proposals are left out.
 */
#include "engine/apply/apply_outcome.h"

#include "util/json_or_null.h"

namespace quorvel {

nlohmann::ordered_json apply_outcome_to_json(const ApplyOutcome& outcome) {
  nlohmann::ordered_json failed = nlohmann::ordered_json::array();
  for (const auto& entry : outcome.failed) failed.push_back({{"name", entry.name}, {"reason", entry.reason}});
  return {{"sessionId", json_or_null(outcome.session_id)}, {"done", outcome.done}, {"failed", std::move(failed)}};
}

}  // namespace quorvel
