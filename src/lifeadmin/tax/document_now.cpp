#include "lifeadmin/tax/document_now.h"

#include <sys/stat.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Moves are followed at most this many times, so a cycle of moves and undos ends.
constexpr int kMostMoves = 16;

bool is_there(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Where the last recorded move that is not undone, of `path` or of a folder holding it, took it.
std::optional<fs::path> moved_to(const Database& db, const fs::path& path) {
  auto stmt = db.prepare("SELECT id, dst FROM actions WHERE src = ?1 AND reverted_at IS NULL ORDER BY id DESC LIMIT 1");
  if (!stmt) return std::nullopt;
  int64_t latest = 0;
  std::optional<fs::path> found;
  for (fs::path held = path; held.has_relative_path(); held = held.parent_path()) {
    stmt->reset();
    stmt->bind(1, held.native());
    auto row = stmt->step();
    if (!row || !*row || stmt->integer(0) <= latest) continue;
    latest = stmt->integer(0);
    found = held == path ? fs::path(stmt->text(1)) : fs::path(stmt->text(1)) / path.lexically_relative(held);
  }
  return found;
}

}  // namespace

std::optional<fs::path> document_now(const Database& db, const fs::path& path) {
  fs::path now = path;
  for (int moves = 0; moves <= kMostMoves; ++moves) {
    if (is_there(now)) return now;
    auto next = moved_to(db, now);
    if (!next) return std::nullopt;
    now = next->lexically_normal();
  }
  return std::nullopt;
}

}  // namespace quorvel
