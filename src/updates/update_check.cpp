/*
 * Asks the update server for its manifest and turns the answer into an offer, no offer or an
 * error. The background task repeats that check and hands each result, failures included, to
 * update_cycle, together with callbacks that reach the log, the page, the window, the database and
 * the notices.
 */
#include "updates/update_check.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/build_info.h"
#include "app/db/markers.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/services.h"
#include "updates/http_get.h"
#include "updates/http_status_text.h"
#include "updates/update_cycle.h"
#include "updates/version_order.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kFirstCheck{20};
// 21600 seconds are 6 * 3600, six hours.
constexpr std::chrono::seconds kBetweenChecks{21'600};
// At most 1 << 20 = 1048576 bytes.
constexpr FetchLimits kManifestLimits{.total = std::chrono::seconds(20), .max_bytes = 1 << 20};

// The manifest's status and body.
Result<std::pair<long, std::string>> fetch_manifest(const std::string& address) {
  std::string body;
  auto status = http_get(address, kManifestLimits, [&body](std::string_view chunk, auto) -> Status {
    body.append(chunk);
    return {};
  });
  if (!status) return status.error();
  return std::pair{*status, std::move(body)};
}

// The callbacks hold `app` by reference, so it must outlive them.
UpdateCycleSinks app_sinks(AppHandle& app) {
  return {[](std::string_view line) { write_app_log(line); },
          [](const UpdateInfo& info) { (void)emit_event("quorvel://update", write_update_info_json(info)); },
          [&app] { return app.shell.window_visible("main"); },
          [&app](std::string_view version) {
            if (!app.state) return true;
            // The guard lives until the callback returns, so the marker is written under the
            // database lock.
            DbGuard db = app.state->lock_db();
            return set_settings_value_once(*db, "update_notice", version);
          },
          [&app](std::string title, std::string body, NoticeAction action) {
            services().send_notice(app, std::move(title), std::move(body), std::move(action));
          }};
}

}  // namespace

UpdateConfig built_in_update_config() { return {QUORVEL_UPDATE_ENDPOINT, QUORVEL_UPDATE_PUBLIC_KEY}; }

Result<std::optional<UpdateOffer>> fetch_update_offer(const UpdateConfig& config) {
  // Comes before the address is built, so an incomplete configuration causes no request.
  if (config.endpoint.empty() || config.public_key.empty()) return fail("no update address is set in this build");
  const std::string_view current = quorvel_version();
  auto answer = fetch_manifest(manifest_address(config.endpoint, "linux", build_arch(), current));
  if (!answer) return answer.error();
  const auto& [status, body] = *answer;
  // 204 has no body to read as a manifest, so it is answered before the parsing below.
  if (status == 204) return std::optional<UpdateOffer>();
  if (status != 200) return fail("the update server answered " + http_status_text(status));
  auto offer = read_manifest(body, current);
  if (!offer) return offer.error();
  auto newer = is_newer_version(offer->info.version, current);
  if (!newer) return newer.error();
  // An equal or older version is no offer and no error.
  if (!*newer) return std::optional<UpdateOffer>();
  return std::optional<UpdateOffer>(std::move(*offer));
}

// An error means the check failed; an empty optional inside a success means there is nothing
// newer.
Result<std::optional<UpdateInfo>> check_for_update(const UpdateConfig& config) {
  auto offer = fetch_update_offer(config);
  if (!offer) return offer.error();
  if (!*offer) return std::optional<UpdateInfo>();
  return std::optional<UpdateInfo>(std::move((*offer)->info));
}

void run_update_task(AppHandle& app, const UpdateConfig& config) {
  std::this_thread::sleep_for(kFirstCheck);
  const UpdateCycleSinks sinks = app_sinks(app);
  for (;;) {
    update_cycle(check_for_update(config), sinks);
    // The wait starts when a cycle has finished, so the time a check takes is added to the six
    // hours.
    std::this_thread::sleep_for(kBetweenChecks);
  }
}

}  // namespace quorvel
