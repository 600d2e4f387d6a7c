#include "imagetools/batch_journal.h"

namespace quorvel {

Error BatchJournal::remember(Error error) {
  if (!first_error_) first_error_ = error;
  return error;
}

Result<int64_t> BatchJournal::begin(FileIntent intent) {
  std::lock_guard lock(mutex_);
  if (!session_) {
    auto made = create_session(db_, SessionKind::images, label_, clock_);
    if (!made) return remember(made.error());
    session_ = std::move(*made);
  }
  intent.action.session_id = *session_;
  auto id = record_file_intent(db_, intent);
  if (!id) return remember(id.error());
  return id;
}

Status BatchJournal::identify(int64_t id, const std::filesystem::path& item) {
  FileIntent written;
  written.item = item.string();
  if (!identify_item(written)) return fail("The written file is gone.");
  std::lock_guard lock(mutex_);
  if (auto set = set_file_intent_identity(db_, id, written.device, written.inode); !set) return remember(set.error());
  return {};
}

Status BatchJournal::finish(int64_t id, NewAction done) {
  std::lock_guard lock(mutex_);
  done.session_id = *session_;
  if (auto recorded = complete_file_intent(db_, id, done, clock_); !recorded) return remember(recorded.error());
  return {};
}

Status BatchJournal::abandon(int64_t id) {
  std::lock_guard lock(mutex_);
  if (auto dropped = drop_file_intent(db_, id); !dropped) return remember(dropped.error());
  return {};
}

std::optional<std::string> BatchJournal::session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

std::optional<Error> BatchJournal::first_error() const {
  std::lock_guard lock(mutex_);
  return first_error_;
}

}  // namespace quorvel
