// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "app/home_path.h"
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"
#include "commands/register_commands.h"
#include "engine/apply/interrupted_moves.h"
#include "engine/run/hand_over.h"
#include "platform/file_manager_actions.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  quorvel::AppWiring wiring;
  wiring.register_commands = quorvel::register_commands;
  wiring.services.organize_handed_over_paths = quorvel::organize_handed_over_paths;
  wiring.services.settle_interrupted_moves = quorvel::settle_interrupted_moves_at_start;
  wiring.services.install_file_manager_actions = [](const std::filesystem::path& executable) {
    return quorvel::install_file_manager_actions(executable, quorvel::known_data_home);
  };
  wiring.services.file_manager_actions_installed = [] {
    return quorvel::file_manager_actions_installed(quorvel::known_data_home);
  };
  quorvel::run_app(quorvel::process_args(argc, argv), std::move(wiring));
}
