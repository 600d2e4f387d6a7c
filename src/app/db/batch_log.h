#pragma once

#include "app/db/sqlite.h"

namespace quorvel {

// The write-ahead log is copied into the database every kLogCheckpointPages pages: the log stays
// small enough to be copied back even on a nearly full disk.
inline constexpr int kLogCheckpointPages = 64;

// For the life of a batch of writes (a batch of moves), the log is copied every 1,024 pages
// instead, while the disk holding the database has at least 256 MiB free (64 times that larger
// log): each copy flushes to disk twice, so the batch makes a sixteenth of the flushes. With less
// room, checked before each step, and when the batch ends, the log is bounded as always. Each
// commit is as durable either way; only how often the log is copied changes.
class BatchLog {
 public:
  explicit BatchLog(const Database& db);
  BatchLog(const BatchLog&) = delete;
  BatchLog& operator=(const BatchLog&) = delete;
  ~BatchLog();

  // Before each step of the batch: the larger interval only while the disk has the room.
  void check_room();

 private:
  void copy_every(int pages, bool wide);

  const Database& db_;
  bool wide_ = false;
};

}  // namespace quorvel
