// AppState: the one process-wide state: the paths the watcher saw change, the one database
// connection behind its lock, the settings record behind its lock, and the watcher slot.
// Lock order: settings before database, never the reverse; events are sent after both are released.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "app/settings/settings.h"

namespace quorvel {

// Paths the folder watcher saw created or modified, with the monotonic time of the latest event.
struct PendingChanges {
  std::mutex mutex;
  std::unordered_map<std::string, int64_t> paths;
};

// Whatever keeps the folder watcher running; dropping it stops watching.
class WatcherHandle {
 public:
  virtual ~WatcherHandle() = default;
};

class AppState;

// Holds the database lock for its lifetime and gives access to the connection.
class DbGuard {
 public:
  DbGuard(DbGuard&& other) noexcept;
  ~DbGuard();
  DbGuard(const DbGuard&) = delete;
  DbGuard& operator=(const DbGuard&) = delete;
  const Database& db() const { return *db_; }
  const Database* operator->() const { return db_; }
  const Database& operator*() const { return *db_; }

 private:
  friend class AppState;
  DbGuard(std::unique_lock<std::mutex> lock, const Database* db, std::atomic<std::thread::id>* owner);
  std::unique_lock<std::mutex> lock_;
  const Database* db_;
  std::atomic<std::thread::id>* owner_;
};

class AppState {
 public:
  AppState(Database db, Settings settings);

  // Locks the database for a unit of work. Taking it twice on one thread is a programming fault
  // (caught in debug builds).
  DbGuard lock_db();

  // A full copy of the settings; holds the settings lock only for the copy.
  Settings current_settings() const;

  // The settings writer: lock settings, change the record, lock the database, store it, unlock;
  // answers the updated record.
  Result<Settings> update_settings(const std::function<void(Settings&)>& change);

  // Replaces the running watcher (the old one stops when dropped).
  void set_watcher(std::unique_ptr<WatcherHandle> watcher);
  // Whether a watcher was set and is running.
  bool watching();

  const std::shared_ptr<PendingChanges>& pending() const { return pending_; }

 private:
  std::shared_ptr<PendingChanges> pending_ = std::make_shared<PendingChanges>();
  std::mutex db_mutex_;
  std::atomic<std::thread::id> db_owner_;
  Database db_;
  mutable std::mutex settings_mutex_;
  Settings settings_;
  std::mutex watcher_mutex_;
  std::unique_ptr<WatcherHandle> watcher_;
};

// The state registered by start-up. Registering twice keeps the first (the second is dropped).
void register_app_state(std::unique_ptr<AppState> state);
// The registered state; asking before registration is a programming fault.
AppState& app_state();
bool app_state_registered();

}  // namespace quorvel
