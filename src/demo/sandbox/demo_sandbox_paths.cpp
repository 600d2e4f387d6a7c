/*
 * Joins both demo paths onto the data folder without touching the disk.
 */
#include "demo/sandbox/demo_sandbox_paths.h"

namespace quorvel {

DemoSandboxPaths demo_sandbox_paths(const AppHandle& app) {
  return {app.data_dir / "demo-sandbox", app.data_dir / "demo.db"};
}

}  // namespace quorvel
