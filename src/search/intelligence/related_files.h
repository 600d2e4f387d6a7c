// The files related to a proposal's file for file insight: among the 5,000 most recently modified
// other indexed files that still exist, possible versions (same version key, told apart by the
// stored content hash) and files of the same project, at most 8, newest first. The caller holds
// the database lock; the database error of the window query comes back unchanged.
#pragma once

#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "search/intelligence/file_insight.h"

namespace quorvel {

Result<std::vector<RelatedFile>> find_related_files(const Database& db, const std::string& src, const std::string& name);

}  // namespace quorvel
