// What the demo page is shown after every demo operation: the sandbox's files, the pending
// proposals of the demo's own database and how many moves stand. Read through the demo's own
// connection (never AppState's); called by the demo operations with no other lock held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "engine/store/proposal.h"
#include "platform/result.h"

namespace quorvel {

struct DemoFile {
  std::string rel;  // under the sandbox root, "/" between folders
  uint64_t size = 0;
};

struct DemoState {
  std::string root;
  std::vector<DemoFile> files;  // ascending by the bytes of rel
  std::vector<Proposal> proposals;  // pending organise, duplicate and clean-up proposals
  int64_t moved = 0;  // actions neither undone nor to the Trash
};

// The proposal kinds the demo shows and carries out: organise, duplicate and clean-up.
const std::vector<ProposalKind>& demo_proposal_kinds();

// Every regular file under the root, depth first, in listing order; names beginning with "." are
// skipped with all inside them, links and unreadable folders give nothing. Never fails.
std::vector<DemoFile> collect_demo_files(const std::filesystem::path& root);

// The state of the sandbox at root and the demo database; fails with the database's error.
Result<DemoState> read_demo_state(const std::filesystem::path& root, const Database& db);

// {root, files: [{rel, size}], proposals: [proposal_to_json], moved}.
nlohmann::ordered_json demo_state_to_json(const DemoState& state);

}  // namespace quorvel
