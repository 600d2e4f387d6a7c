/*
 * Guards the database and the settings with a mutex each and publishes one AppState through an
 * atomic pointer. A DbGuard holds the lock and records its thread, which lets lock_db assert
 * against a second lock there. update_settings locks the database inside the settings lock, so
 * code holding a DbGuard must not ask for settings.
 */
#include "app/app_state.h"

#include <atomic>

#include "app/db/connection_lock.h"
#include "app/log/crash_record.h"

namespace quorvel {

DbGuard::DbGuard(std::unique_lock<std::mutex> lock, const Database* db, std::atomic<std::thread::id>* owner)
    : lock_(std::move(lock)), db_(db), owner_(owner) {
  *owner_ = std::this_thread::get_id();
}

DbGuard::DbGuard(DbGuard&& other) noexcept
    : lock_(std::move(other.lock_)), db_(other.db_), owner_(std::exchange(other.owner_, nullptr)) {}

// Clears the owner while the lock is still held, as lock_ is released after this body; later, it
// could wipe the next holder's id.
DbGuard::~DbGuard() {
  if (owner_ && lock_.owns_lock()) *owner_ = std::thread::id();
}

AppState::AppState(Database db, Settings settings) : db_(std::move(db)), settings_(std::move(settings)) {
  share_connection(db_, db_mutex_, db_owner_);
}

DbGuard AppState::lock_db() {
  // A thread sees its own id here only while it already holds the lock.
  assert(db_owner_ != std::this_thread::get_id() && "database lock taken twice on one thread");
  std::unique_lock<std::mutex> lock(db_mutex_);
  return DbGuard(std::move(lock), &db_, &db_owner_);
}

Settings AppState::current_settings() const {
  std::lock_guard<std::mutex> lock(settings_mutex_);
  return settings_;
}

Result<Settings> AppState::update_settings(const std::function<void(Settings&)>& change) {
  std::lock_guard<std::mutex> settings_lock(settings_mutex_);
  change(settings_);
  {
    DbGuard db = lock_db();
    if (auto stored = store_settings(*db, settings_); !stored) return stored.error();
  }
  return settings_;
}

void AppState::set_watcher(std::unique_ptr<WatcherHandle> watcher) {
  // Declared before the lock, so the old watcher is destroyed after the mutex is released.
  std::unique_ptr<WatcherHandle> old;
  std::lock_guard<std::mutex> lock(watcher_mutex_);
  old = std::exchange(watcher_, std::move(watcher));
}

bool AppState::watching() {
  std::lock_guard<std::mutex> lock(watcher_mutex_);
  return watcher_ != nullptr;
}

namespace {
std::atomic<AppState*> registered{nullptr};
}

void register_app_state(std::unique_ptr<AppState> state) {
  AppState* expected = nullptr;
  // Ownership is given up only if the slot was empty; otherwise the unique_ptr deletes the
  // newcomer.
  if (registered.compare_exchange_strong(expected, state.get())) state.release();
}

AppState& app_state() {
  AppState* state = registered.load();
  if (!state) throw Fault("the application state was used before start-up registered it");
  return *state;
}

bool app_state_registered() { return registered.load() != nullptr; }

}  // namespace quorvel
