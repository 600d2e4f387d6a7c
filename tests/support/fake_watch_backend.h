// FakeWatchBackend: a watch backend whose events a test delivers by hand. Safe from any thread;
// handlers run on the thread that delivers.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/watch_backend.h"

namespace quorvel::testing {

// Remembers the folders of the latest watch and hands events to its handler while it lives.
class FakeWatchBackend final : public WatchBackend {
 public:
  std::unique_ptr<FolderWatch> watch(const std::vector<std::string>& folders, Handler handler) override;
  std::vector<std::string> folders() const;
  // Delivers the event to the latest live watch; false when none is live.
  bool deliver(const WatchEvent& event);

 private:
  struct Shared {
    std::mutex mutex;
    std::vector<std::string> folders;
    Handler handler;
    int generation = 0;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace quorvel::testing
