/*
 * Stores a proposal's asking reasons as one text value and reads them back. A missing row and an
 * empty list mean the same, so the table holds rows only for proposals that were given a reason to
 * ask.
 */
#include "engine/store/proposal_asking.h"

#include "engine/store/string_list_json.h"

namespace quorvel {

Status remember_asking(const Database& db, std::string_view proposal_id, const std::vector<AskingReason>& asking) {
  // An empty list deletes the row, which also clears reasons left from an earlier call.
  auto stored = asking.empty()
                    ? db.execute("DELETE FROM proposal_asking WHERE proposal_id = ?1", proposal_id)
                    : db.execute("INSERT OR REPLACE INTO proposal_asking (proposal_id, reasons) VALUES (?1, ?2)",
                                 proposal_id, asking_reasons_text(asking));
  if (!stored) return stored.error();
  return {};
}

Result<std::vector<AskingReason>> proposal_asking(const Database& db, std::string_view proposal_id) {
  std::vector<AskingReason> asking;
  auto read = db.for_each_row("SELECT reasons FROM proposal_asking WHERE proposal_id = ?1",
                              [&](const Statement& row) { asking = asking_reasons_of_text(row.text(0)); }, proposal_id);
  if (!read) return read.error();
  return asking;
}

Status hold_proposal(const Database& db, std::string_view proposal_id, const std::vector<std::string>& reasons,
                     const std::vector<AskingReason>& asking) {
  // The shown sentences are written first; if that fails, the asking reasons stay as they were.
  auto updated = db.execute("UPDATE proposals SET reasons = ?2 WHERE id = ?1", proposal_id, string_list_to_json(reasons));
  if (!updated) return updated.error();
  return remember_asking(db, proposal_id, asking);
}

}  // namespace quorvel
