// The dated documents of the bills view and marking one done or not done. Bodies run on the
// blocking pool and take the database lock themselves; events go out after it is released.
#include "app/db/database.h"
#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "lifeadmin/dated_document.h"
#include "lifeadmin/dated_documents_command.h"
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

// An id that names no row changes nothing and still succeeds.
CommandResult set_dismissed(AppHandle& app, std::string_view sql, int64_t id) {
  DbGuard db = handle_state(app).lock_db();
  auto changed = execute_with_id_param(*db, sql, id);
  if (!changed) return changed.error();
  return nullptr;
}

}  // namespace

void register_life_admin_commands(Dispatcher& dispatcher, AppHandle& app) {
  const Clock& clock = app.clock;
  dispatcher.set_body("dated_documents", command_body([&app, &clock] { return dated_documents_json(app, clock); }));
  dispatcher.set_body("dismiss_date", command_body({"id"}, [&app](int64_t id) {
                                        return set_dismissed(app, "UPDATE deadlines SET dismissed = 1 WHERE id = ?1", id);
                                      }).emitting_updated());
  dispatcher.set_body("restore_date", command_body({"id"}, [&app](int64_t id) {
                                        return set_dismissed(app, "UPDATE deadlines SET dismissed = 0 WHERE id = ?1", id);
                                      }).emitting_updated());
}

}  // namespace quorvel
