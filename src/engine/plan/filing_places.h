// The folders, besides the standard ones, that the program files things into: the archive and each
// rule's destination. A folder holding one of them is never moved (place_rule.h, filed_into).
#pragma once

#include <filesystem>
#include <vector>

#include "app/settings/settings.h"
#include "engine/learning/learning_queries.h"

namespace quorvel {

std::vector<std::filesystem::path> filing_places(const Settings& settings, const std::vector<Rule>& rules,
                                                 const std::filesystem::path& home);

}  // namespace quorvel
