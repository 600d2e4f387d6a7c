/*
 * Rewrites an organize proposal in place as a duplicate bound for the archive, storing as its
 * reasons which folder holds the identical copy and that the file is archived.
 */
#include "engine/apply/duplicate_conversion.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/apply/apply_texts.h"
#include "engine/folders/folder_plan_texts.h"
#include "engine/store/string_list_json.h"
#include "util/paths/file_name_text.h"

namespace quorvel {

Status turn_into_duplicate(const Database& db, std::string_view proposal_id, const std::filesystem::path& identical,
                           const std::filesystem::path& archive_month) {
  // For /docs/a.pdf the reason names /docs; a bare a.pdf has no parent, so the path itself is
  // shown.
  const std::filesystem::path folder = identical.has_parent_path() ? identical.parent_path() : identical;
  const std::vector<std::string> reasons = {fmt::format(apply_texts::kIdenticalCopyIn, path_text(folder)),
                                            std::string(folder_texts::kArchivedNotDeleted)};
  // The status column is left as it was. An id without a row still returns success.
  auto updated = db.execute(
      "UPDATE proposals SET kind = 'duplicate', category = 'Duplicate', dest_dir = ?2, new_name = NULL,\n"
      "                        duplicate_of = ?3, confidence = 97, reasons = ?4 WHERE id = ?1",
      proposal_id, path_text(archive_month), path_text(identical), string_list_to_json(reasons));
  if (!updated) return updated.error();
  return {};
}

}  // namespace quorvel
