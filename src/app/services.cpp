/*
 * Holds the one process-wide Services object, which set_services replaces as a whole; before that,
 * services() gives the placeholder hooks.
 */
#include "app/services.h"

#include "app/log/app_log.h"
#include "util/debug_text.h"

namespace quorvel {
namespace {

Services& installed() {
  static Services current;
  return current;
}

}  // namespace

void log_hand_over_unavailable(AppHandle&, std::vector<std::string> paths) {
  write_app_log("organizing handed-over paths is not available yet: " + quoted_list(paths));
}

void set_services(Services services) { installed() = std::move(services); }

const Services& services() { return installed(); }

}  // namespace quorvel
