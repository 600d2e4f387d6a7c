#include "app/db/batch_log.h"

#include <fmt/format.h>
#include <sys/statvfs.h>

#include <cstdint>

namespace quorvel {
namespace {

constexpr int kBatchCheckpointPages = 1024;
constexpr uint64_t kAmpleFreeBytes = uint64_t{256} * 1024 * 1024;

// Whether the disk holding the database has the room for the larger log many times over; an
// unknown answer (an in-memory database, a failed statvfs) is no room.
bool has_ample_room(const Database& db) {
  const char* path = sqlite3_db_filename(db.handle(), "main");
  if (!path || !*path) return false;
  struct statvfs volume {};
  if (::statvfs(path, &volume) != 0) return false;
  return uint64_t(volume.f_bavail) * volume.f_frsize >= kAmpleFreeBytes;
}

}  // namespace

BatchLog::BatchLog(const Database& db) : db_(db) { check_room(); }

BatchLog::~BatchLog() {
  if (wide_) copy_every(kLogCheckpointPages, false);
}

void BatchLog::check_room() {
  const bool ample = has_ample_room(db_);
  if (ample != wide_) copy_every(ample ? kBatchCheckpointPages : kLogCheckpointPages, ample);
}

void BatchLog::copy_every(int pages, bool wide) {
  // Best effort: a connection that cannot be set stops on its next statement anyway.
  if (db_.exec(fmt::format("PRAGMA wal_autocheckpoint = {}", pages))) wide_ = wide;
  // Back to the small interval with a large log on disk: copy it now, while there is room.
  if (!wide) db_.truncate_journal();
}

}  // namespace quorvel
