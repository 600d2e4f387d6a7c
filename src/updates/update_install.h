// Installing an update from the page: a fresh check, then, for a copy of Quorvel that replaces
// itself, the package is downloaded beside the executable, checked against its signature,
// made executable and renamed over the running program, and the program restarts. Any failure
// leaves no temporary file, replaces nothing and does not restart. Runs on a blocking worker;
// takes no application lock.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "app/app_handle.h"
#include "platform/result.h"
#include "updates/update_check.h"

namespace quorvel {

// The program to replace, and the user it runs as.
struct InstallTarget {
  std::filesystem::path executable;
  uid_t user;
};

// This process: its executable and its effective user.
InstallTarget running_program(const std::filesystem::path& executable);

struct InstallHooks {
  // The percentage downloaded, once per chunk when the server announced a size.
  std::function<void(int percent)> progress;
  std::function<void(std::string_view line)> log;
  // Ends the program and starts the new one; called once, after the replacement.
  std::function<void()> restart;
};

// A download ends when it passes `max_bytes`, or when fewer than `slow_bytes` a second arrive
// for `slow_for`.
struct PackageLimits {
  std::uint64_t max_bytes = std::uint64_t(512) << 20;
  long slow_bytes = 1024;
  std::chrono::seconds slow_for{30};
};

// Installs the newer release and restarts, or fails with the message of the failed step
// ("Quorvel is already up to date", "This copy of Quorvel is updated by the system's package
// manager", the download's, the signature's, …).
Status install_update(const UpdateConfig& config, const InstallTarget& target, const InstallHooks& hooks,
                      const PackageLimits& limits = {});

// install_update for this program: progress as "quorvel://update-progress", the application log,
// and a restart through the shell.
Status install_update(AppHandle& app, const UpdateConfig& config);

}  // namespace quorvel
