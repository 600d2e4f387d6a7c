/*
 * Turns events from the watch backend into instants in the shared pending map, and keeps the watch
 * alive by parking it in AppState.
 */
#include "service/folder_watcher.h"

#include <memory>
#include <utility>

namespace quorvel {
namespace {

// What AppState's watcher slot holds: dropping it stops the watch.
class RunningWatch final : public WatcherHandle {
 public:
  explicit RunningWatch(std::unique_ptr<FolderWatch> watch) : watch_(std::move(watch)) {}

 private:
  std::unique_ptr<FolderWatch> watch_;
};

}  // namespace

void record_watch_event(PendingChanges& pending, const WatchEvent& event, const Clock& clock) {
  if (event.kind != WatchEventKind::Create && event.kind != WatchEventKind::Modify) return;
  std::lock_guard<std::mutex> lock(pending.mutex);
  // Assignment overwrites the older instant, so repeated writes to one path leave a single entry.
  pending.paths[event.path] = clock.uptime_ms();
}

void start_folder_watcher(AppState& state, WatchBackend& backend, const Clock& clock) {
  const Settings settings = state.current_settings();
  std::shared_ptr<PendingChanges> pending = state.pending();
  // The callback owns a share of `pending` but only refers to `clock`, so the clock must outlive
  // the watch.
  auto watch = backend.watch(settings.watched, [pending, &clock](const WatchEvent& event) {
    record_watch_event(*pending, event, clock);
  });
  state.set_watcher(std::make_unique<RunningWatch>(std::move(watch)));
}

}  // namespace quorvel
