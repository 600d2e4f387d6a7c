/*
 * Maps proposals between the struct and their table rows. Reading and inserting share one column
 * list, and values are matched to it by position alone. The update functions each touch a few
 * columns and succeed even when no row has the id, so callers learn of database errors but not of
 * a missing proposal.
 */
#include "engine/store/proposal_store.h"

#include <fmt/format.h>

#include <filesystem>

#include "app/db/row_reader.h"
#include "engine/store/string_list_json.h"

namespace quorvel {
// This order is shared by proposal_from_row and the values bound in insert_proposal. A new column
// must go into all three at the same place, with one more placeholder in the INSERT.
const char* const kProposalColumns =
    "id, kind, src, name, dest_dir, new_name, category, file_kind, reasons, confidence,\n"
    "    status, size, created_at, pref_key, duplicate_of, error, qualifier, rule_id, user_chose";

Result<Proposal> proposal_from_row(const Statement& row) {
  RowReader read(row);
  Proposal p;
  p.id = read.text();
  p.kind = parse_proposal_kind(read.text());
  p.src = read.text();
  p.name = read.text();
  p.dest_dir = read.text();
  p.new_name = read.optional_text();
  p.category = read.text();
  p.file_kind = parse_file_kind(read.text());
  p.reasons = parse_string_list(read.text());
  // The accepted range is that of uint8_t, so the cast loses nothing: 255 passes, 300 is an error.
  p.confidence = static_cast<uint8_t>(read.integer_in(0, 255));
  // Kept as text until the reader's error has been checked, so a wrongly typed column is reported
  // as such and not as an unknown status.
  const std::string status = read.text();
  p.size = read.integer();
  p.created_at = read.integer();
  p.pref_key = read.text();
  p.duplicate_of = read.optional_text();
  p.error = read.optional_text();
  p.qualifier = read.optional_text();
  p.rule_id = read.optional_integer();
  p.user_chose = read.integer_in(0, 1) == 1;
  if (read.error()) return *read.error();
  const auto parsed_status = parse_proposal_status(status);
  // Unlike an unknown kind, an unknown status has no fallback and fails the whole row.
  if (!parsed_status) return fail(fmt::format("Unknown proposal status \"{}\"", status));
  p.status = *parsed_status;
  // The error_code overload does not throw; a folder that is missing or cannot be examined reads
  // as not existing.
  std::error_code ignored;
  p.dest_exists = std::filesystem::is_directory(p.dest_dir, ignored);
  return p;
}

Result<std::optional<Proposal>> get_proposal(const Database& db, std::string_view id) {
  auto stmt = db.prepare(fmt::format("SELECT {} FROM proposals WHERE id = ?1", kProposalColumns));
  if (!stmt) return stmt.error();
  stmt->bind(1, id);
  auto row = stmt->step();
  if (!row) return row.error();
  // A step without a row is a normal answer, not an error. The mapping below needs the row that
  // this step made current.
  if (!*row) return std::optional<Proposal>();
  auto proposal = proposal_from_row(*stmt);
  if (!proposal) return proposal.error();
  return std::optional<Proposal>(std::move(*proposal));
}

// dest_exists is not written, as it is worked out anew at each read.
Status insert_proposal(const Database& db, const Proposal& p) {
  auto inserted = db.execute(
      fmt::format("INSERT INTO proposals ({}) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                  "?15, ?16, ?17, ?18, ?19)",
                  kProposalColumns),
      p.id, proposal_kind_word(p.kind), p.src, p.name, p.dest_dir, p.new_name, p.category, file_kind_word(p.file_kind),
      string_list_to_json(p.reasons), int64_t{p.confidence}, proposal_status_word(p.status), p.size, p.created_at,
      p.pref_key, p.duplicate_of, p.error, p.qualifier, p.rule_id, int64_t{p.user_chose});
  if (!inserted) return inserted.error();
  return {};
}

// The error column is written every time, so passing no error clears an old one.
Status set_proposal_status(const Database& db, std::string_view id, ProposalStatus status,
                           const std::optional<std::string>& error) {
  auto updated = db.execute("UPDATE proposals SET status = ?2, error = ?3 WHERE id = ?1", id,
                            proposal_status_word(status), error);
  if (!updated) return updated.error();
  return {};
}

Status fail_proposal(const Database& db, std::string_view id, const std::string& name, const std::string& reason,
                     std::vector<NameReason>& failures) {
  // Marking comes first, so the list names only failures that were stored.
  if (auto marked = set_proposal_status(db, id, ProposalStatus::failed, reason); !marked) return marked;
  failures.push_back({name, reason});
  return {};
}

Status update_proposal_plan(const Database& db, std::string_view id, std::string_view dest_dir,
                            const std::optional<std::string>& new_name, const std::vector<std::string>& reasons,
                            uint8_t confidence, bool user_chose) {
  auto updated = db.execute(
      "UPDATE proposals SET dest_dir = ?2, new_name = ?3, reasons = ?4, confidence = ?5, user_chose = ?6 WHERE id = ?1",
      id, dest_dir, new_name, string_list_to_json(reasons), int64_t{confidence}, int64_t{user_chose});
  if (!updated) return updated.error();
  return {};
}

// src becomes the place where the file now lies, and mark_undone_proposals_reapproved later finds
// the row by that path.
Status mark_proposal_undone(const Database& db, std::string_view id, std::string_view put_back_at) {
  auto updated =
      db.execute("UPDATE proposals SET status = 'undone', error = NULL, src = ?2 WHERE id = ?1", id, put_back_at);
  if (!updated) return updated.error();
  return {};
}

Result<int> mark_undone_proposals_reapproved(const Database& db, std::string_view src) {
  return db.execute("UPDATE proposals SET status = 'reapproved' WHERE src = ?1 AND status = 'undone'", src);
}

}  // namespace quorvel
