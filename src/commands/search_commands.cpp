// The Find view's searches, a proposal's context ("Help me decide") and the typed request box.
// Bodies run on the blocking pool and take the locks they need themselves; the commands only
// write JSON.
#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "platform/clock.h"
#include "search/ask/ask_request.h"
#include "search/intelligence/file_insight.h"
#include "search/search/search_files.h"

namespace quorvel {
namespace {

// Shared by both search commands, so they answer in one shape and pass a failure on unchanged.
CommandResult search_json(const Result<SearchResult>& result) {
  if (!result) return result.error();
  return search_result_to_json(*result);
}

// An id that finds nothing is answered with the error from file_insight, not with an empty object.
CommandResult file_insight_json(AppHandle& app, const std::string& id) {
  auto insight = file_insight(handle_state(app), id);
  if (!insight) return insight.error();
  return file_insight_to_json(*insight);
}

// The request works with the app's own clock and trash, handed over together through organize_env.
CommandResult ask_json(AppHandle& app, const std::string& text, const Clock& clock) {
  auto reply = handle_ask_request(handle_state(app), text, app.home, organize_env(clock, app.trash));
  if (!reply) return reply.error();
  return ask_reply_to_json(*reply);
}

}  // namespace

void register_search_commands(Dispatcher& dispatcher, AppHandle& app) {
  // Capturing this reference by reference binds the handlers to the clock itself, not to the local
  // name, so they may run after this function has returned. The app must outlive them.
  const Clock& clock = app.clock;
  dispatcher.set_body("search_files", command_body({"query"}, [&app, &clock](std::string query) {
                        return search_json(search_files(handle_state(app), query, clock, app.home));
                      }));
  // Keys are paired with the lambda's parameters by position, so both lists must stay in the same
  // order.
  dispatcher.set_body("search_before_event",
                      command_body({"query", "id"}, [&app, &clock](std::string query, std::string id) {
                        return search_json(search_before_event(handle_state(app), query, id, clock));
                      }));
  dispatcher.set_body("file_insight", command_body({"id"}, [&app](std::string id) { return file_insight_json(app, id); }));
  dispatcher.set_body("ask", command_body({"text"}, [&app, &clock](std::string text) { return ask_json(app, text, clock); }));
}

}  // namespace quorvel
