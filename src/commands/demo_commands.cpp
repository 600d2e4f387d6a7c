// The demo page's commands: demo_reset, demo_apply and demo_undo, each answering the sandbox's
// state. Run on the blocking pool; each takes the settings lock only to copy the settings and
// never the database lock (the demo has its own database). They send no event.
#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "demo/sandbox/demo_sandbox.h"
#include "demo/sandbox/demo_sandbox_paths.h"

namespace quorvel {
namespace {

CommandResult state_json(const Result<DemoState>& state) {
  if (!state) return state.error();
  return demo_state_to_json(*state);
}

}  // namespace

void register_demo_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("demo_reset", command_body([&app] {
                        return state_json(
                            reset_demo(demo_sandbox_paths(app), handle_state(app).current_settings(), app.clock));
                      }));
  dispatcher.set_body("demo_apply", command_body([&app] {
                        return state_json(
                            apply_demo(demo_sandbox_paths(app), handle_state(app).current_settings(), app.clock));
                      }));
  dispatcher.set_body("demo_undo", command_body([&app] {
                        return state_json(undo_demo(demo_sandbox_paths(app), handle_state(app).current_settings(),
                                                    UndoSeams{app.trash, app.clock, PlaceRoots{demo_sandbox_paths(app).root}}));
                      }));
}

}  // namespace quorvel
