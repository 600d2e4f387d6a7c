// WatchBackend: file-system change events for the direct children of chosen folders, behind one
// interface so the folder watcher can be tested by delivering events by hand. InotifyWatchBackend
// is the real one (one thread per watch, non-recursive watches); tests use FakeWatchBackend
// (tests/support). Safe from any thread; handlers run on the watch's own thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

// What happened: created; changed (written, moved in or out, attributes, the folder itself moved);
// removed (or its volume went away); other (the system lost events: a full pass catches up).
enum class WatchEventKind { Create, Modify, Removal, Other };

struct WatchEvent {
  WatchEventKind kind;
  std::string path;  // the watched folder's text as given, joined with the entry's name
};

// A running watch; dropping it stops the events and joins its thread.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
};

class WatchBackend {
 public:
  using Handler = std::function<void(const WatchEvent&)>;
  virtual ~WatchBackend() = default;
  // Watches each folder text non-recursively; a folder that cannot be resolved or watched is
  // skipped, and two texts of one folder share the first one's watch.
  virtual std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders, Handler handler) = 0;
};

class InotifyWatchBackend final : public WatchBackend {
 public:
  std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders, Handler handler) override;
};

}  // namespace quorvel
