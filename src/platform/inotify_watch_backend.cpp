// The inotify watch: one inotify descriptor with a non-recursive watch per folder, and a thread
// that polls it together with an eventfd that asks the thread to stop.
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <unordered_map>

#include "platform/unique_fd.h"
#include "platform/watch_backend.h"

namespace quorvel {
namespace {

// IN_ONLYDIR is no event: it makes adding a watch fail for a path that is not a folder.
// IN_Q_OVERFLOW is left out because the kernel sends it unasked.
constexpr uint32_t kWatchedEvents = IN_ONLYDIR | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_MODIFY |
                                    IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE | IN_DELETE_SELF |
                                    IN_UNMOUNT;

struct KindBits {
  uint32_t bits;
  WatchEventKind kind;
};
// The groups share no bit, so an event with one of these bits gives one call. A rename inside a
// folder arrives as two events, hence two Modify calls, for the old name and the new.
constexpr KindBits kKinds[] = {
    {IN_CREATE, WatchEventKind::Create},
    {IN_MOVED_TO | IN_MOVED_FROM | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVE_SELF, WatchEventKind::Modify},
    {IN_DELETE | IN_DELETE_SELF | IN_UNMOUNT, WatchEventKind::Removal},
    {IN_Q_OVERFLOW, WatchEventKind::Other},
};

bool resolvable(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  ::free(real);
  return real != nullptr;
}

// The thread starts last, after folders_ is filled, and is joined before any member goes, so it
// reads the map without a lock. The handler runs on that thread and must not destroy the watch,
// which would have the thread join itself.
class InotifyWatch final : public FolderWatch {
 public:
  InotifyWatch(const std::vector<std::string>& folders, WatchBackend::Handler handler)
      : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
        handler_(std::move(handler)) {
    // Without both descriptors no thread starts: the watch exists but reports nothing.
    if (!inotify_.ok() || !stop_.ok()) return;
    for (const auto& folder : folders) {
      if (!resolvable(folder)) continue;
      const int wd = ::inotify_add_watch(inotify_.get(), folder.c_str(), kWatchedEvents);
      if (wd >= 0) folders_.emplace(wd, folder);  // a second text of one folder keeps the first
    }
    thread_ = std::thread([this] { deliver_events(); });
  }

  ~InotifyWatch() override {
    if (thread_.joinable()) {
      const uint64_t one = 1;
      (void)!::write(stop_.get(), &one, sizeof one);
      thread_.join();
    }
  }

 private:
  void deliver_events() {
    alignas(struct inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) continue;
      // Stop is looked at first, so events still queued are dropped.
      if (fds[1].revents) return;
      const ssize_t read = ::read(inotify_.get(), buffer, sizeof buffer);
      // A failed read gives -1, which skips the loop.
      for (ssize_t offset = 0; offset < read;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + offset);
        // len counts the name's padding too: a 16-byte header with len 16 moves the offset by 32.
        offset += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        hand_over(*event);
      }
    }
  }

  void hand_over(const struct inotify_event& event) {
    const auto folder = folders_.find(event.wd);
    // An overflow event carries wd -1, which no folder has, so its path is empty.
    const std::string base = folder == folders_.end() ? std::string() : folder->second;
    const std::string path = event.len > 0 ? (std::filesystem::path(base) / event.name).string() : base;
    for (const auto& [bits, kind] : kKinds) {
      if (event.mask & bits) handler_(WatchEvent{kind, path});
    }
  }

  UniqueFd inotify_;
  UniqueFd stop_;
  WatchBackend::Handler handler_;
  std::unordered_map<int, std::string> folders_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FolderWatch> InotifyWatchBackend::watch(const std::vector<std::string>& folders, Handler handler) {
  return std::make_unique<InotifyWatch>(folders, std::move(handler));
}

}  // namespace quorvel
