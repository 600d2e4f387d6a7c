#include "engine/ledger/journalled_operation.h"

#include <optional>

namespace quorvel {
namespace {

// Runs a step alone on a connection that workers share.
template <typename Step>
auto serialised(const IntentLedger& ledger, Step step) {
  std::optional<std::lock_guard<std::mutex>> lock;
  if (ledger.shared) lock.emplace(*ledger.shared);
  return step();
}

}  // namespace

Result<int64_t> journal_intent(const IntentLedger& ledger, FileIntent& intent, const Error& missing) {
  if (identified_before_acting(intent) && !identify_item(intent)) return missing;
  return serialised(ledger, [&] { return record_file_intent(ledger.db, intent); });
}

Status finish_intent(const IntentLedger& ledger, int64_t intent_id, bool happened, const std::function<Status()>& record) {
  return serialised(ledger, [&] {
    return ledger.db.transaction([&]() -> Status {
      if (happened) {
        if (auto recorded = record(); !recorded) return recorded;
      }
      return drop_file_intent(ledger.db, intent_id);
    });
  });
}

}  // namespace quorvel
