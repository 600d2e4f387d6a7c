// The company and person route of the planner: a file about a known company, client or person
// goes into that one's folder (an existing subfolder for its sort when there is one), an own
// business's invoices and receipts into Sales or Purchases and per-customer or per-supplier
// folders. Reads the known folder index, the learning context and one folder listing on disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/plan/company_facts.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// The destination, confidence and reasons (the company's reasons before the working `reasons`);
// none when the file matched nobody or the company's folder is not an absolute path.
std::optional<FoundDestination> company_destination(const PlanInput& input, const CompanyFacts& facts,
                                                    std::vector<std::string> reasons);

}  // namespace quorvel
