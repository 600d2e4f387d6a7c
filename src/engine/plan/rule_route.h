// The user's own rules ("files mentioning Acme go to ~/Clients/Acme"): the first rule whose
// keyword (in the singular or plural) appears as whole words in the file's name, else in the first
// part of its text, or names the file's kind or sort ("payslips"), decides the destination
// outright; a rule that keeps a kind beside its keyword takes only files of that kind.
// Reads the learning context's rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/plan/file_plan.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// The finalised plan of the first matching rule (96 for a keyword in the name, 80 in the text;
// 70 and asking first when it only names the sort the classifier read), its reason before the
// working `reasons`; none when no rule matches. Rules whose keyword
// has no words or whose folder is not absolute are passed over.
std::optional<FilePlan> plan_by_rule(const PlanInput& input, const std::vector<std::string>& reasons,
                                     const PlanPieces& pieces);

}  // namespace quorvel
