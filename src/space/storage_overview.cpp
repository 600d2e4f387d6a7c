/*
 * Builds one JSON snapshot of disk space, kept report, scan flag and moves still in the Trash. The
 * database lock is taken first and held to the end, while the kept scan's lock covers only the
 * report.
 */
#include "space/storage_overview.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <nlohmann/json.hpp>

#include "engine/ledger/history.h"
#include "space/storage_scan_flags.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

ordered_json disk_json(const std::filesystem::path& home) {
  struct statvfs volume {};
  // A failed query gives a JSON null instead of zero sizes.
  if (::statvfs(home.c_str(), &volume) != 0) return nullptr;
  // Both counts are in f_frsize units; f_bavail leaves out blocks reserved for privileged
  // processes.
  const uint64_t block = volume.f_frsize;
  return {{"total", block * volume.f_blocks}, {"free", block * volume.f_bavail}};
}

// The newest 2,000 moves to the Trash not undone whose copy is still there.
ordered_json in_trash_json(const Database& db) {
  uint64_t items = 0;
  uint64_t bytes = 0;
  const auto moves = standing_trash_moves(db, 2000);
  // A failed query counts as no moves.
  for (const TrashMove& move : moves ? *moves : std::vector<TrashMove>{}) {
    struct stat info {};
    // lstat looks at the entry itself, so a trashed symlink counts even when its target is gone.
    if (move.dst.empty() || ::lstat(move.dst.c_str(), &info) != 0) continue;
    items += 1;
    // A negative size would wrap to a huge unsigned number.
    if (move.size > 0) bytes += static_cast<uint64_t>(move.size);
  }
  return {{"items", items}, {"bytes", bytes}};
}

}  // namespace

ordered_json storage_overview(AppState& state, KeptScan& kept, const std::filesystem::path& home) {
  DbGuard db = state.lock_db();
  ordered_json overview{{"disk", disk_json(home)}};
  {
    auto guard = kept.lock();
    overview["report"] = guard.scan ? storage_report_json(guard.scan->report) : ordered_json();
  }
  overview["running"] = storage_scan_running().load();
  overview["inTrash"] = in_trash_json(*db);
  return overview;
}

}  // namespace quorvel
