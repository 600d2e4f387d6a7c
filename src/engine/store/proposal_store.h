// Reading and writing proposals in table `proposals`. Every operation runs one statement at a
// time (each commits by itself) on the shared connection; the caller holds the database lock and
// gets database errors back unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "app/name_reason.h"
#include "platform/result.h"
#include "engine/store/proposal.h"

namespace quorvel {

// The 19 stored columns in order, for every SELECT that maps rows with proposal_from_row.
extern const char* const kProposalColumns;

// The proposal with this id; none when there is no such row. A row that cannot be mapped is an error.
Result<std::optional<Proposal>> get_proposal(const Database& db, std::string_view id);

// Maps the current row (kProposalColumns, in order). Reasons that are not a JSON array of texts
// read as none; an unknown kind word reads as organize, an unknown file kind as other; a value of
// the wrong type is an error.
// dest_exists is read from the file system now (links followed).
Result<Proposal> proposal_from_row(const Statement& row);

// Writes a new row with the 19 columns bound as ?1 to ?19 (reasons as a compact JSON array).
Status insert_proposal(const Database& db, const Proposal& proposal);

Status set_proposal_status(const Database& db, std::string_view id, ProposalStatus status,
                           const std::optional<std::string>& error);

// Marks the proposal failed with reason as its error, then appends {name, reason} to failures;
// when the update fails its error is returned and nothing is appended.
Status fail_proposal(const Database& db, std::string_view id, const std::string& name, const std::string& reason,
                     std::vector<NameReason>& failures);

// Stores a new destination, name, reasons, confidence and whether the user chose the destination
// (applying, correcting).
Status update_proposal_plan(const Database& db, std::string_view id, std::string_view dest_dir,
                            const std::optional<std::string>& new_name, const std::vector<std::string>& reasons,
                            uint8_t confidence, bool user_chose);

// Marks the proposal "undone" with the path its file was put back at: its source, or a free name
// beside it when something else took that place since.
Status mark_proposal_undone(const Database& db, std::string_view id, std::string_view put_back_at);

// Turns the "undone" proposals of src into "reapproved"; answers how many changed.
Result<int> mark_undone_proposals_reapproved(const Database& db, std::string_view src);

}  // namespace quorvel
