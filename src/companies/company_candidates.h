// Candidate discovery: reads the name and text of every indexed file and ranks at most ten
// companies, institutions and people worth a folder of their own, each with its files, kind,
// reason and whether it may be filed without asking. Called by the discovery run and the
// background batch on their own threads, with the database lock held by the caller; pure apart
// from the shared word set and patterns.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/learning/company_context.h"
#include "companies/company_candidate.h"

namespace quorvel {

using FileTexts = std::vector<std::pair<std::string, std::optional<std::string>>>;
using KeySet = std::unordered_set<std::string>;

// At most ten candidates: those that may be filed without asking first, then by files (most
// first), then by name in byte order. Known companies and their aliases, dismissed keys, names
// starting with an excluded key of 3 bytes or more and the user's own name are never offered.
// `existing` is none in every candidate. Never fails.
std::vector<CompanyCandidate> extract_company_candidates(const FileTexts& texts, const std::vector<CompanyContext>& known,
                                                         const KeySet& dismissed, const KeySet& excluded,
                                                         const std::vector<std::string>& own_keys);

}  // namespace quorvel
