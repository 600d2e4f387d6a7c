// Where the demo mode keeps its sandbox folder and its own database: both inside the application's
// data folder. Used by the demo commands and by revealing the sandbox. Pure; no lock.
#pragma once

#include <filesystem>

#include "app/app_handle.h"

namespace quorvel {

struct DemoSandboxPaths {
  std::filesystem::path root;      // data folder / "demo-sandbox"
  std::filesystem::path database;  // data folder / "demo.db"
};

DemoSandboxPaths demo_sandbox_paths(const AppHandle& app);

}  // namespace quorvel
