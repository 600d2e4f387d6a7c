// What the planner settles about who a file concerns before it chooses a destination: the matched
// company or person, for an own business's invoice or receipt the side (sale or purchase) and the
// other party, the learning key, and the name used in new names and qualifiers.
#pragma once

#include <optional>
#include <string>

#include "engine/plan/company_match.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

enum class BusinessSide { Sales, Purchases };

// The side and other party of an own business's invoice or receipt.
struct OwnBusinessDeal {
  BusinessSide side = BusinessSide::Sales;
  std::optional<std::string> party;  // none: the party could not be named
};

struct CompanyFacts {
  CompanyMatch match;
  std::optional<OwnBusinessDeal> deal;  // only for an own business's invoice or receipt
  std::string pref_key;
  std::optional<std::string> who;  // the party, else the company or person, else the vendor
};

CompanyFacts settle_company_facts(const PlanInput& input);

}  // namespace quorvel
