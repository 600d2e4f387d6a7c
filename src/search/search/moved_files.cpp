/*
 * Looks up stored moves in two steps: SQL narrows them by the whole old path, then the old file
 * name alone is checked term by term. Each remaining move either annotates a hit already listed at
 * its destination or, if the destination can still be read from disk, becomes a new hit. Kind,
 * size and time of such a hit come from the destination as it is now, its category from the stored
 * move.
 */
#include "search/search/moved_files.h"

#include <sys/stat.h>

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/db/row_reader.h"
#include "engine/ledger/action_kinds.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The fields stand in the column order of the SELECT in matching_moves.
struct MoveRow {
  std::string src;
  std::string dst;
  std::string category;
};

// The home prefix must end at a slash: with home /home/ann, /home/ann/Docs becomes ~/Docs, while
// /home/anna/Docs stays as it is.
std::string folder_text(const fs::path& folder, const fs::path& home) {
  const std::string text = utf8::lossy(folder.native());
  const std::string home_text = utf8::lossy(home.native());
  if (text == home_text) return "~/";
  if (!home_text.empty() && text.starts_with(home_text) &&
      (home_text.ends_with('/') || (text.size() > home_text.size() && text[home_text.size()] == '/'))) {
    const size_t rest = home_text.ends_with('/') ? home_text.size() : home_text.size() + 1;
    return "~/" + text.substr(rest);
  }
  return text;
}

// Needed after the LIKE, which also matches folder names: /old/report.pdf passes the SQL for "old"
// but is dropped here.
bool name_holds_every_term(const std::string& src, const std::vector<std::string>& terms) {
  const std::string name = lower_case(file_name_text(src));
  return std::all_of(terms.begin(), terms.end(),
                     [&](const std::string& term) { return name.find(lower_case(term)) != std::string::npos; });
}

// Needs at least one term, since an empty condition list would leave a bare AND in the SQL. The
// limit counts rows before the name check, so fewer than 40 may come back although more moves
// match.
Result<std::vector<MoveRow>> matching_moves(const Database& db, const std::vector<std::string>& terms) {
  std::vector<std::string> conditions(terms.size(), "lower(a.src) LIKE ?");
  const std::string sql = fmt::format(
      "SELECT a.src, a.dst, a.category FROM actions a WHERE a.reverted_at IS NULL AND a.kind IN {} AND {} "
      "ORDER BY a.id DESC LIMIT 40",
      stored_action_kinds(is_not_in_trash), fmt::join(conditions, " AND "));
  auto stmt = db.prepare(sql);
  if (!stmt) return stmt.error();
  // Terms are runs of letters and digits, so they carry no LIKE wildcard.
  for (size_t i = 0; i < terms.size(); ++i) stmt->bind(static_cast<int>(i) + 1, "%" + lower_case(terms[i]) + "%");
  std::vector<MoveRow> rows;
  for (;;) {
    auto row = stmt->step();
    if (!row) return row.error();
    if (!*row) break;
    RowReader read(*stmt);
    // Braced initialisers are evaluated left to right, so the three reads take the columns in
    // order.
    MoveRow move{read.text(), read.text(), read.text()};
    // A row whose columns cannot be read is skipped; only a failing step ends the search with an
    // error.
    if (!read.error() && name_holds_every_term(move.src, terms)) rows.push_back(std::move(move));
  }
  return rows;
}

std::optional<SearchHit> hit_at_destination(const MoveRow& move, std::string note) {
  struct stat info {};
  if (::stat(move.dst.c_str(), &info) != 0) return std::nullopt;
  SearchHit hit;
  hit.path = move.dst;
  hit.name = file_name_text(move.dst);
  hit.category = move.category;
  if (S_ISDIR(info.st_mode)) {
    hit.kind = FileKind::Folder;
  } else {
    // A name without a dot passes an empty extension; "receipt.pdf" passes "pdf".
    const size_t dot = hit.name.rfind('.');
    hit.kind = file_kind_from_extension(dot == std::string::npos ? std::string_view() : std::string_view(hit.name).substr(dot + 1));
  }
  hit.size = static_cast<int64_t>(info.st_size);
  hit.modified = static_cast<int64_t>(info.st_mtim.tv_sec);
  hit.snippet = std::move(note);
  return hit;
}

}  // namespace

std::string moved_file_note(const std::string& src, const std::string& dst, const fs::path& home) {
  const fs::path source(src);
  const std::string folder = source.has_parent_path() ? folder_text(source.parent_path(), home) : std::string();
  const std::string old_name = file_name_text(src);
  // The comparison is exact, so a change of case alone still shows the old name.
  if (old_name == file_name_text(dst)) return fmt::format("Moved here from {}", folder);
  return fmt::format("Moved here from {} (was \u201c{}\u201d)", folder, old_name);
}

Result<std::vector<SearchHit>> add_moved_files(const Database& db, const std::vector<std::string>& terms,
                                               std::vector<SearchHit> hits, const fs::path& home) {
  auto moves = matching_moves(db, terms);
  if (!moves) return moves.error();
  for (const MoveRow& move : *moves) {
    std::string note = moved_file_note(move.src, move.dst, home);
    // Hits added by earlier rounds are searched too. Rows come newest first, so a second, older
    // move to the same destination finds the newer note in place and leaves it.
    auto listed = std::find_if(hits.begin(), hits.end(), [&](const SearchHit& hit) { return hit.path == move.dst; });
    if (listed != hits.end()) {
      if (!listed->snippet) listed->snippet = std::move(note);
    } else if (auto hit = hit_at_destination(move, std::move(note))) {
      // Inserting in front reverses the newest-first rows: moves 3, 2, 1 end up as 1, 2, 3.
      hits.insert(hits.begin(), std::move(*hit));
    }
  }
  return hits;
}

}  // namespace quorvel
