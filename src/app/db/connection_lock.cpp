/*
 * Keeps a registry from each shared database to its lock and owner, and lets the holding thread
 * release the connection around slow work. Runs take turns on a second mutex, and a thread that
 * must wait for its turn releases the connection first. The registry has its own lock, held only
 * for the lookup or change itself.
 */
#include "app/db/connection_lock.h"

#include <cassert>
#include <map>
#include <memory>

#include "app/db/sqlite.h"

namespace quorvel {
namespace {

std::mutex registry_lock;

std::map<const Database*, std::unique_ptr<SharedConnection>>& registry() {
  // Never deleted, so a connection closing during static destruction can still be forgotten.
  static auto* shared = new std::map<const Database*, std::unique_ptr<SharedConnection>>;
  return *shared;
}

}  // namespace

void SharedConnection::let_go_while(const std::function<void()>& work) {
  if (owner_ != std::this_thread::get_id()) {  // not held here: nothing to let go
    work();
    return;
  }
  // Cleared before unlocking; afterwards it could wipe the id of the next holder.
  owner_ = std::thread::id();
  lock_.unlock();
  // A destructor takes the connection again, so the caller holds it even when the work throws.
  struct TakeAgain {
    SharedConnection& shared;
    ~TakeAgain() {
      shared.lock_.lock();
      shared.owner_ = std::this_thread::get_id();
    }
  } take_again{*this};
  work();
}

SharedConnection::RunTurn::RunTurn(SharedConnection& shared) : shared_(shared), turn_(shared.runs_, std::defer_lock) {
  assert(shared_.running_ != std::this_thread::get_id() && "an organise run started inside another");
  // The running turn may need the connection to finish, so waiting while holding it would
  // deadlock.
  if (!turn_.try_lock()) shared_.let_go_while([&] { turn_.lock(); });
  shared_.running_ = std::this_thread::get_id();
}

// Cleared while the turn is still held: turn_ unlocks only after this body.
SharedConnection::RunTurn::~RunTurn() { shared_.running_ = std::thread::id(); }

void share_connection(const Database& db, std::mutex& lock, std::atomic<std::thread::id>& owner) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  registry()[&db] = std::make_unique<SharedConnection>(lock, owner);
}

SharedConnection* shared_connection(const Database& db) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  const auto found = registry().find(&db);
  return found == registry().end() ? nullptr : found->second.get();
}

void forget_shared_connection(const Database* db) {
  const std::lock_guard<std::mutex> guard(registry_lock);
  registry().erase(db);
}

void without_connection(const Database& db, const std::function<void()>& work) {
  // Inside an open transaction another thread's statements would join it: keep the connection.
  const bool in_transaction = db.handle() != nullptr && sqlite3_get_autocommit(db.handle()) == 0;
  if (SharedConnection* shared = in_transaction ? nullptr : shared_connection(db)) {
    shared->let_go_while(work);
  } else {
    work();
  }
}

}  // namespace quorvel
