// CompanyCandidate: one company, institution or person suggested for a folder of its own, as
// candidate discovery ranks it, the discovery run answers it to the interface and the background
// batch files it. Plain data and its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "entities/entity/entity_kind.h"

namespace quorvel {

struct CompanyCandidate {
  std::string name;
  uint64_t files = 0;                 // distinct files that name it
  std::vector<std::string> examples;  // the first three of those paths in byte order
  EntityKind kind = EntityKind::Company;
  bool auto_file = false;             // may be filed without asking
  std::string evidence;               // why it is suggested
  std::optional<std::string> existing;  // a folder it already has; only the discovery run fills it

  bool operator==(const CompanyCandidate&) const = default;
};

// {name, files, examples, kind, auto, evidence, existing}.
nlohmann::ordered_json company_candidate_to_json(const CompanyCandidate& candidate);

}  // namespace quorvel
