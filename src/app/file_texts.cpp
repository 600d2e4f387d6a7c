/*
 * Copies the path and text of each row that is not a folder; rows gathered before a database error
 * are discarded with it.
 */
#include "app/file_texts.h"

namespace quorvel {

Result<std::vector<std::pair<std::string, std::optional<std::string>>>> load_file_texts(const Database& db) {
  std::vector<std::pair<std::string, std::optional<std::string>>> rows;
  const Status read = db.for_each_row("SELECT path, text FROM files WHERE kind != 'folder'", [&](const Statement& row) {
    rows.emplace_back(row.text(0), row.optional_text(1));
  });
  if (!read) return read.error();
  return rows;
}

}  // namespace quorvel
