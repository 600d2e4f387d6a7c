#include "engine/ledger/journalled_operation.h"

#include <optional>

#include <fmt/format.h>

#include "engine/ledger/action_kinds.h"
#include "engine/ledger/item_replaced_text.h"
#include "util/paths/file_name_text.h"
#include "util/paths/real_path.h"

namespace quorvel {
namespace {

// Runs a step alone on a connection that workers share.
template <typename Step>
auto serialised(const IntentLedger& ledger, Step step) {
  std::optional<std::lock_guard<std::mutex>> lock;
  if (ledger.shared) lock.emplace(*ledger.shared);
  return step();
}

bool is_in_expected_folder(const FileIntent& intent) {
  if (!intent.expected->real_parent) return true;
  const auto folder = real_path(std::filesystem::path(intent.item).parent_path());
  return folder && folder->native() == *intent.expected->real_parent;
}

// An operation moves the item it was decided on and no other: not a file put in its place or
// changed since, not the same file reached through a folder swapped for a link, nor another drive's
// file at the same path.
Status is_expected_item(const FileIntent& intent) {
  if (!intent.expected) return {};
  const ItemIdentity now{intent.device, intent.inode, intent.item_size, intent.modified};
  if (intent.expected->identity == now && is_in_expected_folder(intent)) return {};
  if (!intent.undoing) return refusal(std::string(kItemReplaced));
  return refusal(fmt::format("What is at “{}” now isn't what Quorvel put there, so nothing was moved",
                             file_name_text(intent.item)));
}

}  // namespace

Result<int64_t> journal_intent(const IntentLedger& ledger, FileIntent& intent, const Error& missing) {
  if (identified_before_acting(intent) && !identify_item(intent)) return missing;
  if (auto expected = is_expected_item(intent); !expected) return expected.error();
  const PlaceUse use = ends_place_use(intent.action.kind);
  if (auto ends = operation_ends(intent.item, intent.folder, use, ledger.places); !ends) return ends.error();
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
