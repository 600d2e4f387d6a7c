#include "space/storage_overview.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <nlohmann/json.hpp>

#include "space/storage_scan_flags.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

ordered_json disk_json(const std::filesystem::path& home) {
  struct statvfs volume {};
  if (::statvfs(home.c_str(), &volume) != 0) return nullptr;
  const uint64_t block = volume.f_frsize;
  return {{"total", block * volume.f_blocks}, {"free", block * volume.f_bavail}};
}

// The newest 2,000 moves to the Trash not undone whose copy is still there.
ordered_json in_trash_json(const Database& db) {
  uint64_t items = 0;
  uint64_t bytes = 0;
  const auto read = db.for_each_row(
      "SELECT src, dst, size FROM actions WHERE kind = 'trash' AND reverted_at IS NULL ORDER BY id DESC LIMIT 2000",
      [&](const Statement& row) {
        const std::string dst = row.text(1);
        struct stat info {};
        if (dst.empty() || ::lstat(dst.c_str(), &info) != 0) return;
        items += 1;
        if (row.integer(2) > 0) bytes += static_cast<uint64_t>(row.integer(2));
      });
  if (!read) items = bytes = 0;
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
