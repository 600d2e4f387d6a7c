#include "updates/update_check.h"

#include <chrono>
#include <thread>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/services.h"
#include "app/settings/markers.h"
#include "updates/update_cycle.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kFirstCheck{20};
constexpr std::chrono::seconds kBetweenChecks{21'600};

UpdateCycleSinks app_sinks(AppHandle& app) {
  return {[](std::string_view line) { write_app_log(line); },
          [](const UpdateInfo& info) { (void)emit_event("quorvel://update", write_update_info_json(info)); },
          [&app] { return app.shell.window_visible("main"); },
          [&app](std::string_view version) {
            if (!app.state) return true;
            DbGuard db = app.state->lock_db();
            return set_settings_value_once(*db, "update_notice", version);
          },
          [&app](std::string title, std::string body, NoticeAction action) {
            services().send_notice(app, std::move(title), std::move(body), std::move(action));
          }};
}

}  // namespace

UpdateConfig built_in_update_config() { return {QUORVEL_UPDATE_ENDPOINT, QUORVEL_UPDATE_PUBLIC_KEY}; }

Result<std::optional<UpdateInfo>> check_for_update(const UpdateConfig& config) {
  if (config.endpoint.empty() || config.public_key.empty()) return fail("no update address is set in this build");
  return fail("this build cannot download updates");
}

void run_update_task(AppHandle& app, const UpdateConfig& config) {
  std::this_thread::sleep_for(kFirstCheck);
  const UpdateCycleSinks sinks = app_sinks(app);
  for (;;) {
    update_cycle(check_for_update(config), sinks);
    std::this_thread::sleep_for(kBetweenChecks);
  }
}

}  // namespace quorvel
