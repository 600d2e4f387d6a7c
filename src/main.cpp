// Quorvel's process entry: prepares the process, plugs the features into the core and runs it.
#include "app/startup/process_entry.h"
#include "app/startup/run_app.h"

int main(int argc, char** argv) {
  quorvel::prepare_process();
  quorvel::run_app(quorvel::process_args(argc, argv), quorvel::AppWiring{});
}
