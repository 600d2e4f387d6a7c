// Asking whether a newer release exists, and the background task that asks every six hours.
// What the build was given decides whether anything is asked at all: without an update address
// and key (the default) no request leaves the machine and every check fails with a plain
// sentence. Runs on the blocking pool; takes the database lock only to mark an announced version.
#pragma once

#include <optional>
#include <string>

#include "app/app_handle.h"
#include "app/update_info.h"
#include "platform/result.h"
#include "updates/update_manifest.h"

namespace quorvel {

// The update address and the public key the packages are signed with, as the build set them.
struct UpdateConfig {
  std::string endpoint;
  std::string public_key;
};

// The build's own settings (QUORVEL_UPDATE_ENDPOINT, QUORVEL_UPDATE_PUBLIC_KEY); empty by default.
UpdateConfig built_in_update_config();

// Asks the release address for this system, architecture and version: none when no newer
// version exists (204, or a version not above the running one), the offer when one does, or why
// the check failed (20 seconds at most).
Result<std::optional<UpdateOffer>> fetch_update_offer(const UpdateConfig& config);

// fetch_update_offer as the interface sees it.
Result<std::optional<UpdateInfo>> check_for_update(const UpdateConfig& config);

// The background task: a first check 20 seconds after start, then one every six hours; never returns.
void run_update_task(AppHandle& app, const UpdateConfig& config);

}  // namespace quorvel
