// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"
#include "commands/register_commands.h"
#include "engine/apply/interrupted_moves.h"
#include "engine/run/hand_over.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  quorvel::AppWiring wiring;
  wiring.register_commands = quorvel::register_commands;
  wiring.services.organize_handed_over_paths = quorvel::organize_handed_over_paths;
  wiring.services.settle_interrupted_moves = quorvel::settle_interrupted_moves_at_start;
  quorvel::run_app(quorvel::process_args(argc, argv), std::move(wiring));
}
