// Whether an on-device AI engine can be used. Runs its own blocking task without any lock, so a
// slow probe delays only this command; a probe that fails answers that no engine can be used.
#include "commands/body_helpers.h"
#include "commands/command_groups.h"

namespace quorvel {

void register_ai_commands(Dispatcher& dispatcher, ModelClient& model) {
  dispatcher.set_body("ai_status", command_body([&model]() -> CommandResult {
                                     return ai_status_to_json(model.probe_ai_status());
                                   }).with_fallback(ai_status_to_json(no_ai_engine())));
}

}  // namespace quorvel
