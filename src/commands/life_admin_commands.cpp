// The bills view's summary and dated documents, finding or choosing a missing document again, and
// marking one done or not done, or keeping one open that looks paid. Bodies run on the blocking pool and take the database lock
// themselves; events go out after it is released.
#include <filesystem>

#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/dated_documents_command.h"
#include "lifeadmin/deadline_store.h"
#include "lifeadmin/moved/deadline_fingerprint.h"
#include "lifeadmin/moved/locate_date.h"
#include "lifeadmin/moved/moved_documents.h"
#include "lifeadmin/refresh/life_admin.h"
#include "platform/clock.h"

namespace quorvel {
namespace {

CommandResult dated_documents_json(AppHandle& app, const Clock& clock) {
  auto documents = dated_documents(handle_state(app), clock);
  if (!documents) return documents.error();
  auto list = nlohmann::ordered_json::array();
  for (const DatedDocument& document : *documents) list.push_back(dated_document_to_json(document));
  return list;
}

CommandResult life_admin_json(AppHandle& app, const Clock& clock, RefreshOnChange& refreshes) {
  auto summary = life_admin(handle_state(app), clock, app.placeholders, refreshes);
  if (!summary) return summary.error();
  return life_admin_summary_to_json(*summary);
}

CommandResult locate_date_json(AppHandle& app, int64_t id, const Clock& clock) {
  auto found = locate_date(handle_state(app), id, app.home, clock, app.desktop_search, app.placeholders);
  if (!found) return found.error();
  if (!*found) return nullptr;
  return nlohmann::ordered_json(**found);
}

// The chosen file becomes the document of the deadline (and of the others of its old path),
// whatever it holds.
CommandResult relink_date(AppHandle& app, int64_t id, const AbsolutePath& chosen) {
  const std::string& path = chosen.text;
  DbGuard db = handle_state(app).lock_db();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return argument_error("That file isn't there any more");
  auto old_path = deadline_path(*db, id);
  if (!old_path) return old_path.error();
  if (!*old_path) return argument_error("That dated document isn't in the list any more");
  const auto fingerprint = deadline_file_fingerprint(path, app.placeholders);
  if (auto moved = relink_moved_deadlines(*db, {DeadlineMove{**old_path, id, path}}); !moved) {
    return moved.error();
  }
  return null_or_error(stamp_deadline_document(
      *db, path, fingerprint ? std::optional<std::string>(fingerprint->fingerprint) : std::nullopt,
      fingerprint ? std::optional<int64_t>(static_cast<int64_t>(fingerprint->size)) : std::nullopt));
}

CommandResult set_dismissed(AppHandle& app, int64_t id, bool dismissed) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(set_deadline_dismissed(*db, id, dismissed));
}

CommandResult keep_open(AppHandle& app, int64_t id) {
  DbGuard db = handle_state(app).lock_db();
  return null_or_error(keep_deadline_open(*db, id));
}

}  // namespace

void register_life_admin_commands(Dispatcher& dispatcher, AppHandle& app, RefreshOnChange& refreshes) {
  const Clock& clock = app.clock;
  dispatcher.set_body("life_admin",
                      command_body([&app, &clock, &refreshes] { return life_admin_json(app, clock, refreshes); }));
  dispatcher.set_body("locate_date",
                      command_body({"id"}, [&app, &clock](int64_t id) { return locate_date_json(app, id, clock); }));
  dispatcher.set_body("relink_date", command_body({"id", "path"}, [&app](int64_t id, AbsolutePath path) {
                                       return relink_date(app, id, path);
                                     }).emitting_updated());
  dispatcher.set_body("dated_documents", command_body([&app, &clock] { return dated_documents_json(app, clock); }));
  dispatcher.set_body("dismiss_date", command_body({"id"}, [&app](int64_t id) {
                                        return set_dismissed(app, id, true);
                                      }).emitting_updated());
  dispatcher.set_body("restore_date", command_body({"id"}, [&app](int64_t id) {
                                        return set_dismissed(app, id, false);
                                      }).emitting_updated());
  dispatcher.set_body("keep_open",
                      command_body({"id"}, [&app](int64_t id) { return keep_open(app, id); }).emitting_updated());
}

}  // namespace quorvel
