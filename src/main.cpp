// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"
#include "commands/register_commands.h"
#include "platform/bridge/embedded_asset.h"
#include "service/background_service.h"
#include "service/hand_over.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  quorvel::AppWiring wiring;
  wiring.register_commands = quorvel::register_commands;
  wiring.services.organize_handed_over_paths = quorvel::organize_handed_over_paths;
  wiring.assets = quorvel::ui_assets();
  wiring.services.start_folder_watcher = quorvel::start_watching_folders;
  wiring.services.run_background_loop = quorvel::run_service_loop;
  quorvel::run_app(quorvel::process_args(argc, argv), std::move(wiring));
}
