/*
 * Walks the other indexed files from newest to oldest and keeps those related to the proposal's
 * file until the list is full. The file's own project, hash and version key are worked out once
 * before the walk, and relation_of compares each row with them.
 */
#include "search/intelligence/related_files.h"

#include <sys/stat.h>

#include <optional>

#include "app/db/row_reader.h"
#include "search/intelligence/version_key.h"

namespace quorvel {
namespace {

constexpr size_t kMaxRelated = 8;

struct IndexedFile {
  std::string name;
  std::string path;
  int64_t modified = 0;
  std::optional<std::string> project;
  std::optional<std::string> hash;
};

// The one text value a query gives; unknown when there is no row, it is NULL or the query fails.
std::optional<std::string> own_value(const Database& db, const char* sql, const std::string& src) {
  std::optional<std::string> value;
  auto done = db.for_each_row(
      sql, [&](const Statement& row) { if (!value) value = row.optional_text(0); }, src);
  // The failure is not reported: without a hash a version is still listed as possible, and without
  // a project only the project match is lost.
  if (!done) return std::nullopt;
  return value;
}

bool is_existing_regular_file(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
  // link does not.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> relation_of(const IndexedFile& row, const std::string& key,
                                       const std::optional<std::string>& own_project,
                                       const std::optional<std::string>& own_hash) {
  // Tested before the project, so a version within the same project is still called a version.
  if (version_key(row.name) == key) {
    if (!row.hash || !own_hash) return "Possible version \u2014 compare before choosing";
    if (*row.hash == *own_hash) return "Same indexed content hash";
    return "Different content \u2014 possible version";
  }
  if (row.project && own_project && *row.project == *own_project) return "Same project";
  return std::nullopt;
}

}  // namespace

Result<std::vector<RelatedFile>> find_related_files(const Database& db, const std::string& src, const std::string& name) {
  // The limit applies before the disk and relation checks, so fewer than eight results may come
  // back although older related files exist.
  auto stmt = db.prepare("SELECT name,path,modified,project,hash FROM files WHERE path != ?1 ORDER BY modified DESC LIMIT 5000");
  if (!stmt) return stmt.error();
  stmt->bind(1, src);
  const auto own_project = own_value(db, "SELECT project FROM files WHERE path=?1", src);
  const auto own_hash = own_value(db, "SELECT hash FROM files WHERE path=?1", src);
  const std::string key = version_key(name);

  std::vector<RelatedFile> related;
  while (related.size() < kMaxRelated) {
    auto more = stmt->step();
    if (!more) return more.error();
    if (!*more) break;
    RowReader read(*stmt);
    // Braces evaluate from left to right, so the fields of IndexedFile must keep the order of the
    // selected columns.
    IndexedFile row{read.text(), read.text(), read.integer(), read.optional_text(), read.optional_text()};
    if (read.error()) return *read.error();
    if (!is_existing_regular_file(row.path)) continue;
    if (auto relation = relation_of(row, key, own_project, own_hash)) {
      related.push_back(RelatedFile{row.path, row.name, row.modified, std::move(*relation)});
    }
  }
  return related;
}

}  // namespace quorvel
