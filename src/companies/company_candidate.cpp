/*
 * Turns a candidate into a JSON object whose keys keep the order they are assigned in.
 */
#include "companies/company_candidate.h"

#include <nlohmann/json.hpp>

namespace quorvel {

nlohmann::ordered_json company_candidate_to_json(const CompanyCandidate& candidate) {
  nlohmann::ordered_json json;
  json["name"] = candidate.name;
  json["files"] = candidate.files;
  json["examples"] = candidate.examples;
  json["kind"] = entity_kind_word(candidate.kind);
  json["auto"] = candidate.auto_file;
  json["evidence"] = candidate.evidence;
  // A default-constructed value is null, so the key is present even without a folder.
  json["existing"] = candidate.existing ? nlohmann::ordered_json(*candidate.existing) : nlohmann::ordered_json();
  return json;
}

}  // namespace quorvel
