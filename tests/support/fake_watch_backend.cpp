/*
 * The backend and the watches it returns share one mutex-guarded block, so a watch can still be
 * dropped after the backend is gone. A new watch replaces the handler and raises the generation;
 * dropping a watch clears the handler only while its own generation is the current one.
 */
#include "support/fake_watch_backend.h"

namespace quorvel::testing {
namespace {

// Ends delivery to its handler when dropped, unless a newer watch replaced it already.
class FakeWatch final : public FolderWatch {
 public:
  FakeWatch(std::function<void()> stop) : stop_(std::move(stop)) {}
  ~FakeWatch() override { stop_(); }

 private:
  std::function<void()> stop_;
};

}  // namespace

std::unique_ptr<FolderWatch> FakeWatchBackend::watch(const std::vector<std::string>& folders, Handler handler) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->folders = folders;
  shared_->handler = std::move(handler);
  const int generation = ++shared_->generation;
  return std::make_unique<FakeWatch>([shared = shared_, generation] {
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->generation == generation) shared->handler = nullptr;
  });
}

std::vector<std::string> FakeWatchBackend::folders() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->folders;
}

bool FakeWatchBackend::deliver(const WatchEvent& event) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  if (!shared_->handler) return false;
  // Runs with the mutex held, so a handler must not call back into this backend or drop its watch.
  shared_->handler(event);
  return true;
}

}  // namespace quorvel::testing
