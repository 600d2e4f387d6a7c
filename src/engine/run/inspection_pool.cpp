/*
 * Spreads inspections over threads that draw item numbers from one shared counter and write each
 * answer into the slot of that number, so results stand in walk order whichever thread finishes
 * first. The calling thread works too, then joins the others before it touches the answers.
 * Quitting is checked before an item is taken, not during it.
 */
#include "engine/run/inspection_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "app/log/crash_record.h"
#include "platform/quitting.h"
#include "understand/extract/file_text_server_scope.h"

namespace quorvel {
namespace {

constexpr unsigned kMostWorkers = 8;
constexpr size_t kFewestItemsToShare = 16;

class InspectionPool {
 public:
  InspectionPool(const std::vector<std::filesystem::path>& items, const std::vector<StoredFileFacts>& stored,
                 const SharedInspectionInputs& shared, WalkOrderOcrBudget& ocr_budget)
      : items_(items), stored_(stored), shared_(shared), ocr_budget_(ocr_budget), answers_(items.size()) {}

  std::vector<std::optional<InspectedItem>> run(unsigned workers) {
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) {
      try {
        threads.emplace_back([this] { run_guarded("quorvel-inspect", [this] { work(); }); });
      } catch (const std::system_error&) {
        break;  // fewer workers; the run's own thread still inspects everything left
      }
    }
    work();
    for (auto& thread : threads) thread.join();
    // Each worker that runs out of items has still raised the counter: 4 workers on 20 items leave
    // it at 24, hence the minimum. After quitting it marks how many items were begun.
    answers_.resize(std::min(next_.load(), items_.size()));
    return std::move(answers_);
  }

 private:
  // Items are taken strictly in walk order: the recognition budget relies on it. Each worker keeps
  // one file text server for its whole loop.
  void work() {
    const FileTextServerScope text_server;
    while (!quitting()) {
      const size_t index = next_.fetch_add(1);
      if (index >= items_.size()) return;
      inspect(index);
    }
  }

  void inspect(size_t index) {
    WalkOrderOcrBudget::Share share(ocr_budget_, index);
    const InspectEnv env{shared_.clock, share, shared_.cloud_only, shared_.known_texts, &folder_names_};
    try {
      // An index is handed out once, so no two workers write the same slot and no lock is needed.
      answers_[index] = inspect_with_stored_facts(items_[index], stored_[index], shared_.context, shared_.matcher, env);
    } catch (...) {
      // The slot stays empty and the worker goes on with the next item.
      record_current_exception();
    }
  }

  const std::vector<std::filesystem::path>& items_;
  const std::vector<StoredFileFacts>& stored_;
  const SharedInspectionInputs& shared_;
  WalkOrderOcrBudget& ocr_budget_;
  const FolderNames folder_names_;  // each folder read once in the pass
  std::vector<std::optional<InspectedItem>> answers_;
  std::atomic<size_t> next_{0};
};

}  // namespace

unsigned inspection_workers(size_t items, unsigned usable_cores) {
  if (items < kFewestItemsToShare) return 1;
  // Zero usable cores still gives one worker.
  return std::clamp(usable_cores, 1u, kMostWorkers);
}

std::vector<std::optional<InspectedItem>> inspect_in_pool(const std::vector<std::filesystem::path>& items,
                                                          const std::vector<StoredFileFacts>& stored,
                                                          const SharedInspectionInputs& shared,
                                                          WalkOrderOcrBudget& ocr_budget, unsigned workers) {
  return InspectionPool(items, stored, shared, ocr_budget).run(workers);
}

}  // namespace quorvel
