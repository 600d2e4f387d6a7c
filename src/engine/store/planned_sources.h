// What each proposal's source was when it was planned (table `planned_sources`), for the check
// just before it moves (engine/fsops/source_identity.h). The caller holds the database lock.
#pragma once

#include <optional>
#include <string_view>

#include "app/db/sqlite.h"
#include "engine/fsops/source_identity.h"
#include "platform/result.h"

namespace quorvel {

Status remember_planned_source(const Database& db, std::string_view proposal_id, const SourceIdentity& source);

// None for a proposal planned before sources were kept.
Result<std::optional<SourceIdentity>> planned_source(const Database& db, std::string_view proposal_id);

}  // namespace quorvel
