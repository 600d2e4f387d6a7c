/*
 * Keeps a non-owning atomic pointer to the first registered handle, which any thread can read
 * without a lock.
 */
#include "app/app_handle.h"

#include <atomic>

namespace quorvel {
namespace {

std::atomic<AppHandle*> registered{nullptr};

}  // namespace

void register_app_handle(AppHandle& app) {
  AppHandle* expected = nullptr;
  registered.compare_exchange_strong(expected, &app);
}

AppHandle* registered_app_handle() { return registered.load(); }

}  // namespace quorvel
